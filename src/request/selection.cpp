/*
 * Keeps the four lists of the request with their fixed texts, and the interlocks that tie them to
 * the subject and route boxes. fillLists must run before applyStartState, because setSelected
 * ignores indices outside a list and an unfilled list has none. Each setter first stores the new
 * box or option state and then runs its interlock to enable, disable and pre-select entries. It
 * emits changed once those fields are settled; toggle emits only when it actually flips an entry.
 */
#include "request/selection.h"

namespace kvor {

// Indices outside the filled list are ignored without error, so before fill has run no index can
// be selected.
void SelectionList::setSelected(int i, bool on)
{
    if (i >= 0 && i < selected.size()) {
        selected[i] = on;
    }
}

void SelectionList::deselectAll()
{
    selected.fill(false);
}

int SelectionList::selectedCount() const
{
    return static_cast<int>(selected.count(true));
}

void SelectionList::fill(const QStringList& entries)
{
    texts = entries;
    // The flags are resized to match the new texts and all start unselected, so any earlier
    // selection is dropped.
    selected = QList<bool>(entries.size(), false);
}

const QStringList& Selection::ageTexts()
{
    // kAdult indexes the first entry, "Adult", which the interlocks pre-select.
    static const QStringList t{"Adult",      "15 year old", "10 year old",
                               "5 year old", "1 year old",  "3 month old"};
    return t;
}

const QStringList& Selection::particleSizeTexts()
{
    // kMicron1 (6) is the " 1.0 microns" entry and kMicron5 (8) the " 5.0 microns" entry, so
    // reordering this list moves both defaults.
    static const QStringList t{" 0.001 microns", " 0.003 microns", " 0.01 microns", " 0.03 microns",
                               " 0.1 microns",   " 0.3 microns",   " 1.0 microns",  " 3.0 microns",
                               " 5.0 microns",   "10.0 microns"};
    return t;
}

const QStringList& Selection::organTexts()
{
    static const QStringList t{
        "Adrenals", "Bladder Wall", "Bone Surface", "Brain",      "Breast",  "Oesophagus", "St Wall",
        "SI Wall",  "ULI Wall",     "LLI wall",     "Colon",      "Kidneys", "Liver",      "Muscle",
        "Ovaries",  "Pancreas",     "Red Marrow",   "ET Airways", "ET1",     "ET2",        "LNet",
        "Lungs",    "BBsec",        "BBbas",        "bb",         "AI",      "LNth",       "Skin",
        "Spleen",   "Testes",       "Thymus",       "Thyroid",    "Uterus",  "Remainder",  "Effective dose"};
    return t;
}

const QStringList& Selection::timeTexts()
{
    static const QStringList t{"1 day",    "7 days",   "30 days",  "1 year",   "5 years",
                               "10 years", "20 years", "30 years", "45 years", "To age 70 years"};
    return t;
}

Selection::Selection(QObject* parent) : QObject(parent) {}

void Selection::fillLists()
{
    ages.fill(ageTexts());
    sizes.fill(particleSizeTexts());
    organs.fill(organTexts());
    times.fill(timeTexts());
    emit changed();
}

// Entries are only added here, never cleared, so choices made before the call remain selected.
void Selection::applyStartState()
{
    occupational = false;
    environmental = true;
    inhalation = true;
    ingestion = true;
    periodMode = PeriodMode::All;
    organMode = OrganMode::All;
    unit = Unit::Sv;
    ages.enabled = true;
    sizes.enabled = true;
    times.enabled = false;
    organs.enabled = false;
    sizes.setSelected(kMicron1, true);
    ages.setSelected(kAdult, true);
    if (times.enabled) {
        times.setSelected(0, true);
    }
    if (organs.enabled) {
        organs.setSelected(0, true);
    }
    emit changed();
}

// Only the 1.0 and 5.0 micron entries change; any other sizes the user selected stay selected.
void Selection::oneMicronDefault()
{
    sizes.setSelected(kMicron1, true);
    sizes.setSelected(kMicron5, false);
}

void Selection::fiveMicronDefault()
{
    sizes.setSelected(kMicron5, true);
    sizes.setSelected(kMicron1, false);
}

void Selection::setOccupational(bool ticked)
{
    occupational = ticked;
    applySubjectInterlock();
}

void Selection::setEnvironmental(bool ticked)
{
    environmental = ticked;
    applyPublicInterlock();
}

void Selection::setInhalation(bool ticked)
{
    inhalation = ticked;
    applyInhalationInterlock();
}

// Ingestion has no interlock, because no list here depends on it.
void Selection::setIngestion(bool ticked)
{
    ingestion = ticked;
    emit changed();
}

void Selection::setPeriodMode(PeriodMode mode)
{
    periodMode = mode;
    // All ten and the five fixed periods need no list; Custom opens it.
    if (mode == PeriodMode::Custom) {
        openPeriodList();
    } else {
        closePeriodList();
    }
}

void Selection::setOrganMode(OrganMode mode)
{
    organMode = mode;
    // The standard set and the organs with wT need no list; Custom opens it.
    if (mode == OrganMode::Custom) {
        openOrganList();
    } else {
        closeOrganList();
    }
}

void Selection::setUnit(Unit u)
{
    unit = u;
    emit changed();
}

void Selection::toggle(SelectionList& list, int index)
{
    // A disabled list or an index past its end changes nothing and emits no signal.
    if (list.enabled && index >= 0 && index < list.count()) {
        list.setSelected(index, !list.isSelected(index));
        emit changed();
    }
}

void Selection::applySubjectInterlock()
{
    // With the worker alone, ages are disabled but keep their selected entries, and with
    // inhalation the 5.0 micron size replaces the 1.0 one. With neither subject, both lists are
    // disabled and their selections are left in place.
    if (occupational && !environmental) {
        ages.enabled = false;
        if (inhalation) {
            sizes.enabled = true;
            fiveMicronDefault();
        } else {
            sizes.enabled = false;
        }
    } else if (environmental) {
        // With or without the worker: whenever the public is a subject the
        // 1.0 micron aerosol is the default.
        ages.setSelected(kAdult, true);
        ages.enabled = true;
        if (inhalation) {
            sizes.enabled = true;
            oneMicronDefault();
        } else {
            sizes.enabled = false;
        }
    } else {
        ages.enabled = false;
        sizes.enabled = false;
    }
    emit changed();
}

void Selection::applyPublicInterlock()
{
    // Unlike the subject interlock, this one clears lists. Without the public, ages are emptied,
    // and with inhalation the sizes are reset to 5.0 microns alone, whatever the worker box holds.
    if (environmental) {
        ages.enabled = true;
        ages.setSelected(kAdult, true);
        if (inhalation) {
            sizes.enabled = true;
            oneMicronDefault();
        } else {
            sizes.deselectAll();
            sizes.enabled = false;
        }
    } else {
        ages.deselectAll();
        ages.enabled = false;
        if (inhalation) {
            sizes.enabled = true;
            sizes.deselectAll();
            sizes.setSelected(kMicron5, true);
        } else {
            sizes.enabled = false;
        }
    }
    emit changed();
}

void Selection::applyInhalationInterlock()
{
    // Turning inhalation off empties and disables the sizes. Turning it on picks the subjects'
    // default: 5.0 microns for the worker alone and 1.0 otherwise.
    if (inhalation) {
        sizes.enabled = true;
        if (occupational && !environmental) {
            ages.enabled = false;
            fiveMicronDefault();
        } else {
            oneMicronDefault();
        }
    } else {
        sizes.enabled = false;
        sizes.deselectAll();
    }
    emit changed();
}

void Selection::closePeriodList()
{
    // Disabling and emptying go together, so a closed list holds no selected entry.
    times.enabled = false;
    times.deselectAll();
    emit changed();
}

void Selection::openPeriodList()
{
    times.enabled = true;
    // Selects the first entry, "1 day", so an opened list always starts with at least one entry.
    times.setSelected(0, true);
    emit changed();
}

void Selection::closeOrganList()
{
    organs.enabled = false;
    organs.deselectAll();
    emit changed();
}

void Selection::openOrganList()
{
    organs.enabled = true;
    // Selects the first organ, "Adrenals", so an opened list always starts with at least one
    // entry.
    organs.setSelected(0, true);
    emit changed();
}

} // namespace kvor
