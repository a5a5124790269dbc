#pragma once

#include "results/exportrequest.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace kvor::ui {

// The Export dialog: which sets, in which shape, into which file, each named
// in the dialog itself. It only gathers the choices into its request; the
// viewer writes the file once the user presses Export.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    ExportDialog(results::ExportRequest& request, const QString& startPath, QWidget* parent);

signals:
    // Export pressed with the choices now in the request; the dialog stays
    // open until told to close (a refused target keeps it).
    void exportRequested();
    // Help or F1: the page on copying and exporting is wanted.
    void helpRequested();

private:
    void browse();
    void takeChoices();

    results::ExportRequest& m_request;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_wide = nullptr;
    QRadioButton* m_long = nullptr;
    QLineEdit* m_file = nullptr;
};

} // namespace kvor::ui
