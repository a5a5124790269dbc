#pragma once

#include "common/result.h"
#include "request/batch.h"
#include "request/cataloguemodel.h"
#include "request/selection.h"
#include "request/selectionlistmodel.h"
#include "request/tablecoverage.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace kvor {

// The main window's request composition: the selection, the nuclide catalogue
// with the name box and its lookup, and the batch with Add and Remove.
class RequestModel : public QObject
{
    Q_OBJECT
public:
    explicit RequestModel(QObject* parent = nullptr);

    Selection& selection() { return m_selection; }
    const Selection& selection() const { return m_selection; }
    BatchModel& batch() { return m_batch; }
    const BatchModel& batch() const { return m_batch; }
    const Catalogue& catalogue() const { return m_catalogue.catalogue(); }
    CatalogueTableModel* catalogueModel() { return &m_catalogue; }
    // The four lists of the selection as item models, for views to share.
    SelectionListModel* agesModel() { return &m_ages; }
    SelectionListModel* sizesModel() { return &m_sizes; }
    SelectionListModel* timesModel() { return &m_times; }
    SelectionListModel* organsModel() { return &m_organs; }

    // Builds the catalogue from its built-in rows (start-up).
    void loadCatalogue();
    // Learns where the engine's table in the application folder holds values (start-up);
    // the lists of sizes, periods and organs then mark the entries that will hold values,
    // and the batch lines count their cells that will.
    void loadCoverage(const QString& appDir);
    void setCoverage(std::shared_ptr<const TableCoverage> coverage);
    const TableCoverage* coverage() const { return m_coverage.get(); }
    // Said beside the batch when Run is pressed: that no request of the batch can hold
    // a value. Empty when some can, or when that is not known.
    QString noValueNotice() const;

    // The text of the name box txtNuclideName.
    QString nuclideName() const { return m_text; }
    // The selected catalogue row, 1 to 738 (0 before the catalogue is shown).
    int selectedRow() const { return m_selectedRow; }

    // True while the name box holds a text that names no catalogue row, letter
    // case aside: Add would send the engine a name it does not know.
    bool nameOutsideCatalogue() const;

    // A change of the name box's text, by the user or the program; runs the lookup.
    void setNuclideName(const QString& text);
    // Puts the name of catalogue row `row` into the name box.
    void setNameFromRow(int row);
    // The lookup, run on every change of the name box.
    void lookUpNuclideName();

    // A catalogue row picked (ListView1 click or keys): its name goes to the name box.
    void pickRow(int row);
    // A row picked and added at once (ListView1 double click, Enter on a row).
    Status pickRowAndAdd(int row);

    // Adds the composed request to the batch (cmdAdd, Enter in the name box);
    // the reason when the selection lacks a choice.
    Status addRequest();
    // Removes the batch line selected in the viewer list (cmdRemove); with
    // several lines chosen (Ctrl+A, Shift or Ctrl clicks), all of them at once.
    void removeRequest();
    // Empties the batch (the Clear action, after its confirmation).
    void clearBatch();

signals:
    // The program changed the name box's text; with `caretToEnd` the window
    // puts the caret after the last character once the change is handled.
    void nuclideNameChanged(const QString& text, bool caretToEnd);
    // A catalogue row is to be selected and scrolled into view.
    void rowSelected(int row);

private:
    void selectRow(int row);
    void updateMarks();
    // Selects `next` in both lists, or disables Run and Save once the batch is empty.
    void settleAfterRemoval(int next);
    int symbolMatch(const QString& text) const;
    int hyphenMatch(const QString& before, const QString& after) const;

    Selection m_selection;
    SelectionListModel m_ages{m_selection, &Selection::ages};
    SelectionListModel m_sizes{m_selection, &Selection::sizes};
    SelectionListModel m_times{m_selection, &Selection::times};
    SelectionListModel m_organs{m_selection, &Selection::organs};
    BatchModel m_batch;
    CatalogueTableModel m_catalogue;
    QStringList m_symbolsUpper;
    QSet<QString> m_namesFolded; // every row's name, letter case folded
    QString m_text;
    int m_selectedRow = 0;
    int m_lookupDepth = 0;
    bool m_rowTouched = false;
    bool m_caretToEnd = false;
    std::shared_ptr<const TableCoverage> m_coverage;
};

} // namespace kvor
