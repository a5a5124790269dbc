#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

namespace kvor {

// One multi-select list of the selection: its fixed texts, which entries are
// selected, and whether the user may click it.
struct SelectionList
{
    QStringList texts;
    QList<bool> selected;
    bool enabled = true;

    int count() const { return static_cast<int>(texts.size()); }
    bool isSelected(int i) const { return i >= 0 && i < selected.size() && selected[i]; }
    void setSelected(int i, bool on);
    void deselectAll();
    int selectedCount() const;
    void fill(const QStringList& entries);
};

// The request being composed in the main window: subjects, routes, aerosol
// sizes, ages, periods, organs and unit, with the interlocks that enable,
// disable and pre-select entries. Each interlock runs after the box or option
// already holds its new state.
class Selection : public QObject
{
    Q_OBJECT
public:
    enum class PeriodMode
    {
        All,
        Five,
        Custom
    };
    enum class OrganMode
    {
        All,
        WithWT,
        Custom
    };
    enum class Unit
    {
        Sv,
        Gy
    };

    static constexpr int kAdult = 0;
    static constexpr int kMicron1 = 6;
    static constexpr int kMicron5 = 8;

    static const QStringList& ageTexts();
    static const QStringList& particleSizeTexts();
    static const QStringList& organTexts();
    static const QStringList& timeTexts();

    explicit Selection(QObject* parent = nullptr);

    // Fills the four lists (ages, sizes, organs, periods) with their fixed texts.
    void fillLists();
    // The state the window starts in, after its lists are filled.
    void applyStartState();

    bool occupational = false; // chkOccupational, "Adult Worker"
    bool environmental = true; // chkEnvironmental, "Public"
    bool inhalation = true;    // chkInhalation
    bool ingestion = true;     // chkIngestion
    SelectionList ages;        // lstAges
    SelectionList sizes;       // lstParticleSizes
    SelectionList times;       // lstTimes
    SelectionList organs;      // lstOrgans
    PeriodMode periodMode = PeriodMode::All;
    OrganMode organMode = OrganMode::All;
    Unit unit = Unit::Sv;

    // The user's clicks: set the new state, run the interlock, tell the window.
    void setOccupational(bool ticked);
    void setEnvironmental(bool ticked);
    void setInhalation(bool ticked);
    void setIngestion(bool ticked);
    void setPeriodMode(PeriodMode mode);
    void setOrganMode(OrganMode mode);
    void setUnit(Unit u);
    // A click on an entry of an enabled list toggles it; a disabled list ignores it.
    void toggle(SelectionList& list, int index);

signals:
    void changed();

private:
    void applySubjectInterlock();    // chkOccupational
    void applyPublicInterlock();     // chkEnvironmental
    void applyInhalationInterlock(); // chkInhalation
    void closePeriodList();          // radTimeTen, radTimeFive
    void openPeriodList();           // radTimeCust
    void closeOrganList();           // radOrgansAll, radOrgansPart
    void openOrganList();            // radOrgansCust
    void oneMicronDefault();
    void fiveMicronDefault();
};

} // namespace kvor
