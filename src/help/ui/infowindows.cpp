/*
 * Builds the information windows in code. Small helpers make named labels, pictures and buttons
 * and lay them out: picture on the left, texts on the right, buttons underneath. One builder per
 * window is chosen by createInfoWindow from the objectName. StartupTipWindow starts a 1 ms
 * single-shot timer in its constructor; showOrClose then either closes the window when the stored
 * preference is 0, or fills it in and disables the main window. done re-enables the main window
 * however the window closes. Tip check boxes start writing the preference only after they have
 * been given their starting state.
 */
#include "help/ui/infowindows.h"

#include "common/files.h"
#include "common/ui/windows.h"
#include "help/enginedata.h"
#include "help/preference.h"
#include "help/texts.h"
#include "help/ui/helpwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kvor::ui {

// The context of this file's texts for translators.
class InfoWindowText
{
    Q_DECLARE_TR_FUNCTIONS(InfoWindowText)
};

namespace {
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so a "<" or "&" in a text shows as written instead of being taken for rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* makePicture(QWidget* parent, const QString& name, QStyle::StandardPixmap which)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    // The parent's current style supplies the icon, drawn at 48×48.
    picture->setPixmap(parent->style()->standardIcon(which).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return picture;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

void prepare(QDialog* window, const QString& name, const QString& caption)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // These windows only accompany the main window; closing one never ends the program.
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

QPushButton* addOkButton(QDialog* window)
{
    QPushButton* ok = makeButton(window, QStringLiteral("cmdOK"), InfoWindowText::tr("OK"));
    // As the default button, Enter presses OK; accept closes the dialog.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, window, &QDialog::accept);
    return ok;
}

QCheckBox* makeTipCheck(QWidget* parent)
{
    auto* check = new QCheckBox(InfoWindowText::tr("&Show information at start up"), parent);
    check->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    return check;
}

// Writes the preference whenever the box changes, from then on.
void storeOnChange(QCheckBox* check)
{
    // A new TipPreference is made for each toggle; the connection lasts as long as the check box.
    QObject::connect(check, &QCheckBox::toggled,
                     [](bool checked) { help::TipPreference().setShowAtStartup(checked); });
}

// Picture on the left, the texts on the right, the buttons underneath.
void arrange(QDialog* window, QWidget* picture, const QList<QWidget*>& texts, const QList<QWidget*>& left,
             const QList<QWidget*>& right)
{
    auto* top = new QHBoxLayout;
    if (picture) {
        top->addWidget(picture);
    }
    auto* column = new QVBoxLayout;
    for (QWidget* w : texts) {
        column->addWidget(w);
    }
    // The stretch keeps the texts at the top of the column when the window grows taller.
    column->addStretch(1);
    top->addLayout(column, 1);

    auto* bottom = new QHBoxLayout;
    for (QWidget* w : left) {
        bottom->addWidget(w);
    }
    // The stretch separates the two groups, pushing the right-hand buttons to the right edge.
    bottom->addStretch(1);
    for (QWidget* w : right) {
        bottom->addWidget(w);
    }

    // Passing the window makes this its layout; the nested layouts become its children.
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

QDialog* tipInside(QWidget* parent)
{
    auto* w = new QDialog(parent);
    prepare(w, QStringLiteral("frmTipInside"), InfoWindowText::tr("Instructions"));
    QLabel* heading = makeLabel(w, QStringLiteral("Label1"), InfoWindowText::tr("How to use KVORDOSE"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QLabel* text = makeLabel(w, QStringLiteral("lblTipText"), QString());
    text->setWordWrap(true);
    // Keeps the wrapped instructions from being squeezed into a narrow column.
    text->setMinimumWidth(600);
    QCheckBox* check = makeTipCheck(w);
    QPushButton* print = makeButton(w, QStringLiteral("Command1"), InfoWindowText::tr("Print"));
    // Prints the window as it is on screen, buttons included; printWindowImage tells the user of a
    // failure itself, so its result is not used here.
    QObject::connect(print, &QPushButton::clicked, w, [w] { printWindowImage(w); });
    arrange(w, makePicture(w, QStringLiteral("Picture1"), QStyle::SP_MessageBoxInformation), {heading, text},
            {check}, {print, addOkButton(w)});

    // The box gets its starting state before storeOnChange connects, so loading it writes nothing
    // back.
    check->setChecked(help::TipPreference().showAtStartup());
    text->setText(help::menuInstructionText());
    storeOnChange(check);
    return w;
}

QDialog* tipPrintInst(QWidget* parent)
{
    auto* w = new QDialog(parent);
    prepare(w, QStringLiteral("frmTipPrintInst"), InfoWindowText::tr("Print/Save Coefficients"));
    QLabel* text = makeLabel(w, QStringLiteral("lblTipText"), help::printSaveInstructionText());
    text->setWordWrap(true);
    text->setMinimumWidth(600);
    // The viewer's keys under the instructions, which stay as they were written.
    QLabel* keys = makeLabel(w, QStringLiteral("lblKeys"), help::viewerKeyLines().join(QLatin1Char('\n')));
    QPushButton* print = makeButton(w, QStringLiteral("Command1"), InfoWindowText::tr("Print"));
    QObject::connect(print, &QPushButton::clicked, w, [w] { printWindowImage(w); });
    arrange(w, makePicture(w, QStringLiteral("Picture1"), QStyle::SP_MessageBoxInformation), {text, keys}, {},
            {print, addOkButton(w)});
    return w;
}

QDialog* tipLicence(QWidget* parent)
{
    auto* w = new QDialog(parent);
    prepare(w, QStringLiteral("frmTipLicence"), InfoWindowText::tr("Licence Agreement"));
    auto* text = new QPlainTextEdit(w);
    text->setObjectName(QStringLiteral("Text1"));
    text->setAccessibleName(w->windowTitle());
    text->setReadOnly(true);
    // A read-only plain text editor, so the long text can be scrolled and selected.
    text->setPlainText(help::licenceLines().join(QLatin1Char('\n')));
    text->setMinimumSize(520, 320);
    arrange(w, nullptr, {text}, {}, {addOkButton(w)});
    return w;
}

QDialog* tipContact(QWidget* parent)
{
    auto* w = new QDialog(parent);
    prepare(w, QStringLiteral("frmTipContact"), InfoWindowText::tr("Contact Information"));
    QLabel* heading =
        makeLabel(w, QStringLiteral("Label1"), InfoWindowText::tr("Enquiries should be sent to:"));
    QLabel* text =
        makeLabel(w, QStringLiteral("lblTipText"), help::contactLines().join(QLatin1String(kCrLf)));
    // Selectable so that the contact lines can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    arrange(w, makePicture(w, QStringLiteral("Picture1"), QStyle::SP_MessageBoxInformation), {heading, text},
            {}, {addOkButton(w)});
    return w;
}

QDialog* whatIsNew(QWidget* parent)
{
    auto* w = new QDialog(parent);
    prepare(w, QStringLiteral("frmWhatIsNew"), InfoWindowText::tr("What is New"));
    QLabel* title =
        makeLabel(w, QStringLiteral("Label1"), InfoWindowText::tr("The KVOR Database of Dose Coefficients"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel* version = makeLabel(w, QStringLiteral("Label2"), help::versionText());
    QLabel* note = makeLabel(w, QStringLiteral("lblPelvaro"), help::whatIsNewNote());
    note->setWordWrap(true);
    note->setMinimumWidth(420);
    arrange(w, makePicture(w, QStringLiteral("picIcon"), QStyle::SP_ComputerIcon), {title, version, note}, {},
            {addOkButton(w)});
    return w;
}

QDialog* about(QWidget* parent, const QString& appDir)
{
    auto* w = new QDialog(parent);
    prepare(w, QStringLiteral("frmAbout"), QString());
    QLabel* title = makeLabel(w, QStringLiteral("lblTitle"), QString());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel* version = makeLabel(w, QStringLiteral("lblVersion"), QString());
    QLabel* group = makeLabel(w, QStringLiteral("lblPelvaro"), help::taskGroupNote());
    group->setWordWrap(true);
    group->setMinimumWidth(420);
    QLabel* rights = makeLabel(w, QStringLiteral("lblDisclaimer"), help::rightsNotice());
    // What this copy runs on, read from the application folder as it is now.
    const QString folder = appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir;
    QLabel* engine =
        makeLabel(w, QStringLiteral("lblEngineData"),
                  help::engineDataLines(help::readEngineDataDescription(folder)).join(QLatin1String(kCrLf)));
    engine->setWordWrap(true);
    engine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel* versions = makeLabel(w, QStringLiteral("lblVersions"),
                                 help::programVersionText() + QStringLiteral(", ") + help::qtVersionText());
    arrange(w, makePicture(w, QStringLiteral("picIcon"), QStyle::SP_ComputerIcon),
            {title, version, group, rights, engine, versions}, {}, {addOkButton(w)});
    // Set as the window loads.
    w->setWindowTitle(InfoWindowText::tr("About this database"));
    title->setText(help::programTitle());
    version->setText(help::versionText());
    return w;
}
} // namespace

// m_mainWindow is a guarded pointer: if the main window is destroyed first, the checks below skip
// it.
StartupTipWindow::StartupTipWindow(QWidget* mainWindow) : m_mainWindow(mainWindow)
{
    // No parent: disabling the main window must not disable this window with it.
    prepare(this, QStringLiteral("frmTip"), InfoWindowText::tr("Instructions"));
    // Modal, so the user cannot work in other windows while it is shown; exec runs it in its own
    // event loop.
    setModal(true);
    QLabel* heading = makeLabel(this, QStringLiteral("Label1"), InfoWindowText::tr("How to use KVORDOSE"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_text = makeLabel(this, QStringLiteral("lblTipText"), QString());
    m_check = makeTipCheck(this);
    arrange(this, makePicture(this, QStringLiteral("Picture1"), QStyle::SP_MessageBoxInformation),
            {heading, m_text}, {m_check}, {addOkButton(this)});

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    // A single-shot timer fires only once the event loop is running, so showOrClose runs after
    // exec has started.
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &StartupTipWindow::showOrClose);
    m_timer->start();
}

void StartupTipWindow::showOrClose()
{
    // A stored 0 means "do not show": the window closes before the user sees anything, and exec
    // returns Rejected.
    if (help::TipPreference().value() == 0) {
        done(QDialog::Rejected);
        return;
    }
    // Reaching here means the stored value is not 0, so the box starts checked.
    m_check->setChecked(true);
    m_text->setText(help::startupInstructionText());
    // The 16 pixels leave room for the window's frame. Example: a hint of 1100 on a screen 1024
    // wide gives 1100 > 1008, so the text wraps.
    if (QScreen* screen = this->screen();
        screen && sizeHint().width() > screen->availableGeometry().width() - 16) {
        // A small screen: wrap the long lines rather than cut them off.
        m_text->setWordWrap(true);
    }
    // Fitted after the text is set and the wrapping decided, so the final size is the one placed
    // on screen.
    fitOnScreen(this);
    if (m_mainWindow) {
        m_mainWindow->setEnabled(false);
    }
    m_timer->stop();
    // Connected after the box is checked, so setting its starting state stores nothing.
    storeOnChange(m_check);
}

void StartupTipWindow::done(int result)
{
    // Stopping the timer keeps showOrClose from running if the window is closed before the timer
    // fires.
    m_timer->stop();
    if (m_mainWindow) {
        // Runs on every way out (OK, Escape, the close button, the early close), so the main
        // window never stays disabled.
        m_mainWindow->setEnabled(true);
    }
    QDialog::done(result);
}

// The window built here has `parent` as its parent; any name not listed gives null.
QDialog* createInfoWindow(const QString& objectName, QWidget* parent, const QString& appDir)
{
    if (objectName == QLatin1String("frmTipInside")) {
        return tipInside(parent);
    }
    if (objectName == QLatin1String("frmTipPrintInst")) {
        return tipPrintInst(parent);
    }
    if (objectName == QLatin1String("frmTipLicence")) {
        return tipLicence(parent);
    }
    if (objectName == QLatin1String("frmTipContact")) {
        return tipContact(parent);
    }
    if (objectName == QLatin1String("frmWhatIsNew")) {
        return whatIsNew(parent);
    }
    if (objectName == QLatin1String("frmAbout")) {
        return about(parent, appDir);
    }
    return nullptr;
}

} // namespace kvor::ui
