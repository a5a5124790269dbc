// The main window's shortcuts in painting must paint, pixel for pixel, what Qt
// paints itself: the delegate the same texts, selection, current row and
// focus as the style's own; the frames the same frame and caption, whole or
// in part.
#include "app/ui/framebox.h"
#include "app/ui/plaintextdelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTest>
#include <QTreeView>

namespace {
// Builds a 5-row, 4-column model with headers; the fifth row's name is wider than its column, so
// its text has to be cut.
QStandardItemModel* table(QObject* parent)
{
    auto* model = new QStandardItemModel(0, 4, parent);
    model->setHorizontalHeaderLabels({"#", "Nuclide", "Half-life", "Type"});
    const char* rows[][4] = {{"1", "H-3", "12.3y", "F"},           {"2", "Be-7", "53.3d", "M"},
                             {"3", "C-11", "20.4m", "S"},          {"4", "Co-60", "5.27y", "M"},
                             {"5", "Ridiculously-long-name-cut", "1.0y", "S"}};
    for (const auto& row : rows) {
        QList<QStandardItem*> items;
        for (const char* text : row) {
            items.append(new QStandardItem(QString::fromLatin1(text)));
        }
        model->appendRow(items);
    }
    return model;
}

// Puts the given delegate in the view, grabs an image of the view, then puts back the old delegate
// so the next call starts from the same view. setItemDelegate does not take ownership, so the
// stack delegates outlive the calls.
QImage paintWith(QAbstractItemView* view, QAbstractItemDelegate* delegate)
{
    QAbstractItemDelegate* old = view->itemDelegate();
    view->setItemDelegate(delegate);
    view->viewport()->update();
    const QImage image = view->grab().toImage();
    view->setItemDelegate(old);
    return image;
}
} // namespace

class TestFastPaint : public QObject
{
    Q_OBJECT
private slots:
    // A fixed style makes both images independent of the platform's default style.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }

    void paintsWhatTheStylePaints_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("catalogue, focused") << true << true << true;
        QTest::newRow("catalogue, not focused") << true << false << true;
        QTest::newRow("list, focused") << false << true << true;
        QTest::newRow("list, disabled") << false << false << false;
    }

    void paintsWhatTheStylePaints()
    {
        QFETCH(bool, tree);
        QFETCH(bool, focused);
        QFETCH(bool, enabled);
        QWidget window;
        QAbstractItemView* view = nullptr;
        if (tree) {
            auto* t = new QTreeView(&window);
            t->setModel(table(t));
            t->setRootIsDecorated(false);
            t->setUniformRowHeights(true);
            t->setAllColumnsShowFocus(true);
            // At 60 px the long name no longer fits, so both delegates must cut it the same way.
            t->setColumnWidth(1, 60); // narrower than one of its texts
            t->setCurrentIndex(t->model()->index(3, 0));
            view = t;
        } else {
            auto* l = new QListView(&window);
            l->setModel(new QStringListModel({"Adult", "1 y", "5 y", "10 y", "15 y"}, l));
            l->setSelectionMode(QAbstractItemView::MultiSelection);
            l->selectionModel()->select(l->model()->index(1, 0), QItemSelectionModel::Select);
            l->selectionModel()->select(l->model()->index(3, 0), QItemSelectionModel::Select);
            // The current row is 2, between the selected rows 1 and 3, and NoUpdate keeps it
            // unselected, so its focus mark is drawn apart from any selection.
            l->selectionModel()->setCurrentIndex(l->model()->index(2, 0), QItemSelectionModel::NoUpdate);
            view = l;
        }
        // Both views get a fixed size, so the images compared are always the same size.
        view->setGeometry(0, 0, 240, 160);
        view->setEnabled(enabled);
        window.resize(240, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus is set only in the focused rows; it changes how selection and the current row are
        // drawn.
        if (focused) {
            window.activateWindow();
            view->setFocus();
            QTRY_VERIFY(view->hasFocus());
        }

        QStyledItemDelegate styled;
        kvor::ui::PlainTextDelegate plain;
        const QImage expected = paintWith(view, &styled);
        QCOMPARE(paintWith(view, &plain), expected);
        // Painted again from its laid-out texts.
        QCOMPARE(paintWith(view, &plain), expected);
    }

    // The part under the name box is what each keystroke repaints; painted
    // twice, with the frame resized and its palette changed in between.
    void framePaintsWhatAGroupBoxPaints_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("whole") << "whole";
        QTest::newRow("under the box") << "box";
        QTest::newRow("lower half, edges and corners") << "lower";
        QTest::newRow("across the caption") << "caption";
    }

    void framePaintsWhatAGroupBoxPaints()
    {
        QFETCH(QString, part);
        // Puts the frame in a local window with a caption and a name box, then paints three
        // rounds: as laid out, after a resize, and after a palette change. It returns an empty
        // list if the window is never exposed. The frame is a child of the window, so it is
        // deleted when the window goes.
        auto paint = [&](QGroupBox* frame) {
            QWidget window;
            frame->setParent(&window);
            frame->setTitle("Radionuclides");
            frame->setGeometry(10, 10, 300, 120);
            auto* box = new QLineEdit(frame);
            (new QHBoxLayout(frame))->addWidget(box, 0, Qt::AlignTop);
            window.resize(320, 140);
            window.show();
            QList<QImage> images;
            if (!QTest::qWaitForWindowExposed(&window)) {
                return images;
            }
            for (int round = 0; round < 3; ++round) {
                if (round == 1) {
                    frame->resize(260, 110);
                }
                if (round == 2) {
                    QPalette palette = frame->palette();
                    palette.setColor(QPalette::Window, QColor(200, 230, 200));
                    frame->setPalette(palette);
                }
                QCoreApplication::processEvents();
                // The whole window is painted unless the row asks for the name box, the lower half
                // or the caption strip only.
                QRegion region(window.rect());
                if (part == "box") {
                    region = QRect(box->mapTo(&window, QPoint()), box->size());
                } else if (part == "lower") {
                    region = QRect(0, 70, 320, 70);
                } else if (part == "caption") {
                    region = QRect(0, 0, 320, 30);
                }
                QImage image(window.size(), QImage::Format_ARGB32);
                // Pixels outside the painted region stay magenta in both images, so any difference
                // inside the region shows up.
                image.fill(Qt::magenta);
                window.render(&image, QPoint(), region);
                images.append(image);
            }
            return images;
        };
        // The plain group box gives the reference images, and FrameBox must match them round by
        // round.
        const QList<QImage> expected = paint(new QGroupBox);
        QCOMPARE(expected.size(), 3);
        const QList<QImage> painted = paint(new kvor::ui::FrameBox);
        QCOMPARE(painted.size(), 3);
        for (int round = 0; round < 3; ++round) {
            // A failure names the round: 0 as laid out, 1 after the resize, 2 after the palette
            // change.
            QVERIFY2(painted[round] == expected[round], qPrintable(QString("round %1").arg(round)));
        }
    }
};

QTEST_MAIN(TestFastPaint)
#include "test_fastpaint.moc"
