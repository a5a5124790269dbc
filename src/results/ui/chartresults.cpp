#include "results/ui/chartresults.h"

#include "common/files.h"
#include "common/messagebox.h"
#include "common/programfiles.h"
#include "common/ui/dialogs.h"
#include "results/exportrequest.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QtMath>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace kvor::ui {

namespace {
using results::ChartData;
using results::ChartKind;

// Organs and tissues in one colour, the effective dose set apart in another;
// lines in colours that stay apart when printed in grey.
const QColor kOrganColour(0x3b, 0x75, 0xaf);
const QColor kEffectiveColour(0xd6, 0x7b, 0x1f);
const QColor kLineColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                               QColor(0x94, 0x67, 0xbd), QColor(0xff, 0x7f, 0x0e), QColor(0x8c, 0x56, 0x4b),
                               QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                               QColor(0x17, 0xbe, 0xcf)};

// Charts show their texts as rich text: the file's characters escaped and
// its runs of blanks kept.
QString html(const QString& text)
{
    const QString escaped = text.toHtmlEscaped();
    QString out;
    out.reserve(escaped.size() + 16);
    QChar previous;
    for (const QChar c : escaped) {
        if (c == QLatin1Char(' ') && previous == QLatin1Char(' ')) {
            out += QLatin1String("&nbsp;");
        } else {
            out += c;
        }
        previous = c;
    }
    return out;
}

QStringList html(const QStringList& texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString& t : texts) {
        out << html(t);
    }
    return out;
}

double axisStart(const results::LogAxisRange& range)
{
    return range.min * (1 - 1e-9);
}

QLogValueAxis* logAxis(const results::LogAxisRange& range, const QString& title)
{
    auto* axis = new QLogValueAxis;
    axis->setBase(range.base);
    // A hair wider than the powers of ten: the axis would otherwise drop the
    // tick at an end that rounding put just inside.
    axis->setRange(axisStart(range), range.max * (1 + 1e-9));
    axis->setLabelFormat(QStringLiteral("%.0E"));
    axis->setMinorTickCount(range.decadesPerTick == 1 ? 8 : 0);
    axis->setMinorGridLineColor(QColor(0xee, 0xee, 0xee));
    axis->setTitleText(html(title));
    return axis;
}

// Grid lines, ticks and axis lines one pixel wide whatever the scale: such
// lines are drawn by the fast path, where a scaled line of the theme is
// stroked as a shape, which made drawing the grid most of a redraw.
void makeLinesCosmetic(QAbstractAxis* axis)
{
    // The model keeps labels short; measuring each again to cut it is most of
    // laying a chart out.
    axis->setTruncateLabels(false);
    auto cosmetic = [](QPen pen) {
        pen.setCosmetic(true);
        pen.setStyle(Qt::SolidLine);
        return pen;
    };
    axis->setGridLinePen(cosmetic(axis->gridLinePen()));
    axis->setMinorGridLinePen(cosmetic(axis->minorGridLinePen()));
    axis->setLinePen(cosmetic(axis->linePen()));
}

QChart* newChart()
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->setMargins(QMargins(4, 4, 8, 4));
    return chart;
}

// The parts of a text (the file separates them by runs of blanks, the
// model by ", ") on as many lines as `width` needs, as rich text: a title
// cut at the chart's edge would lose what tells one set from another.
QString wrappedHtml(const QString& text, const QFontMetrics& metrics, int width, const QString& separator)
{
    // A part too long for a line of its own is broken between its words.
    QStringList parts;
    for (const QString& part : text.split(separator, Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(part) <= width) {
            parts << part;
            continue;
        }
        QString piece;
        for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = piece.isEmpty() ? word : piece + QLatin1Char(' ') + word;
            if (!piece.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                parts << piece;
                piece = word;
            } else {
                piece = longer;
            }
        }
        if (!piece.isEmpty()) {
            parts << piece;
        }
    }
    QStringList lines;
    QString line;
    for (const QString& part : parts) {
        const QString longer = line.isEmpty() ? part : line + separator + part;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << html(line);
            line = part.trimmed();
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) {
        lines << html(line);
    }
    return lines.join(QStringLiteral("<br>"));
}

// The titles, then what the sets say against their values, in a colour that
// stands out: whoever copies or saves the picture takes the warning along.
QString titleHtml(const ChartData& d, const QFontMetrics& metrics, int width)
{
    QString title = QStringLiteral("<b>") + html(d.title) + QStringLiteral("</b>");
    if (!d.subtitle.isEmpty()) {
        title += QStringLiteral("<br>") + wrappedHtml(d.subtitle, metrics, width, QStringLiteral("   "));
    }
    if (!d.notice.isEmpty()) {
        QStringList lines;
        for (const QString& line : d.notice.split(QLatin1Char('\n'))) {
            lines << wrappedHtml(line, metrics, width, QStringLiteral("  "));
        }
        title += QStringLiteral("<br><font color=\"#b00000\">") + lines.join(QStringLiteral("<br>")) +
                 QStringLiteral("</font>");
    }
    return title;
}

// The height of a text of several lines laid out as a title.
int linesHeight(const QString& htmlText, const QFontMetrics& metrics)
{
    return int(htmlText.count(QLatin1String("<br>")) + 1) * metrics.lineSpacing();
}

} // namespace

ChartResults::ChartResults(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartResults"));

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cboChartKind"));
    m_kind->addItems({tr("Organs"), tr("Time"), tr("Compare sets")});
    m_kind->setToolTip(tr("Organs: one period across the organs. Time: the selected rows across the "
                          "periods. Compare sets: the sets selected in the list of sets."));
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("cboChartOrder"));
    m_order->addItems({tr("Order of the set"), tr("Largest first")});
    m_order->setAccessibleName(tr("Order of the organs"));
    m_copy = new QPushButton(tr("Copy Chart"), this);
    m_copy->setObjectName(QStringLiteral("cmdCopyChart"));
    m_save = new QPushButton(tr("Save Chart..."), this);
    m_save->setObjectName(QStringLiteral("cmdSaveChart"));

    m_view = new QChartView(newChart(), this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(320, 240);
    // The scrolling area around the chart is its one stop for Tab: the keys
    // scroll it, and the frame that shows the focus goes round it.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->setFocusPolicy(Qt::NoFocus);
    // A chart of many bars or periods grows beyond the pane and scrolls
    // rather than leaving every other label out.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chartScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_view);
    // The chart's one stop for Tab; its description says what it shows.
    m_scroll->setAccessibleName(tr("Chart"));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblChartMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setMargin(24);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_scroll);
    m_pages->addWidget(m_message);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblChartNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->hide();

    auto* bar = new QHBoxLayout;
    auto* kindLabel = new QLabel(tr("&Chart:"), this);
    kindLabel->setBuddy(m_kind);
    bar->addWidget(kindLabel);
    bar->addWidget(m_kind);
    bar->addWidget(m_order);
    bar->addStretch(1);
    bar->addWidget(m_copy);
    bar->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_note);

    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this](int index) { setKind(static_cast<ChartKind>(std::clamp(index, 0, 2))); });
    connect(m_order, &QComboBox::currentIndexChanged, this, [this](int index) {
        setOrder(index == 1 ? results::OrganOrder::ByValue : results::OrganOrder::AsInSet);
    });
    connect(m_copy, &QPushButton::clicked, this, &ChartResults::copyChart);
    connect(m_save, &QPushButton::clicked, this, &ChartResults::saveChart);
    refresh();
}

ChartResults::~ChartResults() = default;

void ChartResults::setCurrentSet(const results::ChartSet& set)
{
    m_model.setCurrentSet(set);
    refresh();
}

void ChartResults::setSelection(int column, const QList<int>& rows)
{
    if (m_selection && m_selection->first == column && m_selection->second == rows) {
        return;
    }
    m_selection = std::make_pair(column, rows);
    m_model.setSelection(column, rows);
    refresh();
}

void ChartResults::releaseRedraw()
{
    if (m_held > 0 && --m_held == 0 && m_pending) {
        m_pending = false;
        refresh();
    }
}

void ChartResults::setComparedSets(const QList<results::ChartSet>& sets, int leftOut)
{
    m_model.setComparedSets(sets, leftOut);
    if (m_model.kind() == ChartKind::Compare) {
        refresh();
    }
}

void ChartResults::setKind(ChartKind kind)
{
    const bool changed = kind != m_model.kind();
    m_model.setKind(kind);
    const QSignalBlocker block(m_kind);
    m_kind->setCurrentIndex(static_cast<int>(kind));
    m_order->setEnabled(kind == ChartKind::Organs);
    refresh();
    if (changed) {
        emit kindChanged(kind);
    }
}

void ChartResults::setOrder(results::OrganOrder order)
{
    m_model.setOrder(order);
    const QSignalBlocker block(m_order);
    m_order->setCurrentIndex(order == results::OrganOrder::ByValue ? 1 : 0);
    refresh();
}

QChart* ChartResults::chart() const
{
    return m_view->chart();
}

void ChartResults::setTitles()
{
    QChart* c = chart();
    const int width = std::max(200, m_view->width() - 40);
    c->setTitle(titleHtml(m_data, QFontMetrics(c->titleFont()), width));
    // The value axis's title: the quantity, then the period and unit on a line
    // of their own when the axis is too short for both.
    const Qt::Orientation across = m_data.kind == ChartKind::Time ? Qt::Vertical : Qt::Horizontal;
    const auto axes = c->axes(across);
    if (!axes.isEmpty()) {
        // The axis's length as laid out, less a line's room the title may
        // take from it.
        settleLayout();
        const QRectF plot = c->plotArea();
        int length = across == Qt::Vertical ? m_view->height() - 160 : m_view->width() - 260;
        if (plot.isValid() && !plot.isEmpty()) {
            length = int(0.9 * (across == Qt::Vertical ? plot.height() : plot.width()));
        }
        axes.first()->setTitleText(wrappedHtml(m_data.valueAxisTitle, QFontMetrics(axes.first()->titleFont()),
                                               std::max(80, length), QStringLiteral(", ")));
    }
    // The bars' axis title stands upright beside them: on two lines rather
    // than cut where the bars are few.
    const auto categoryAxes = c->axes(Qt::Vertical);
    if (m_data.kind != ChartKind::Time && !categoryAxes.isEmpty()) {
        const QRectF plot = c->plotArea();
        const int length =
            plot.isValid() && !plot.isEmpty() ? int(0.9 * plot.height()) : m_view->height() - 160;
        categoryAxes.first()->setTitleText(wrappedHtml(m_data.categoryAxisTitle,
                                                       QFontMetrics(categoryAxes.first()->titleFont()),
                                                       std::max(80, length), QStringLiteral(", ")));
    }
}

void ChartResults::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_stale && m_data.drawable() && isVisible()) {
        setTitles();
    }
}

void ChartResults::refresh()
{
    if (m_held > 0) {
        m_pending = true;
        return;
    }
    m_data = m_model.data();
    m_stale = true;
    if (isVisible()) {
        draw();
    }
}

void ChartResults::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        draw();
    }
}

void ChartResults::draw()
{
    m_stale = false;
    ++m_drawCount;
    // The chart in words, for a screen reader; a hidden pane draws (and so
    // says) nothing until it is shown.
    m_scroll->setAccessibleDescription(results::chartDescription(m_data));
    // A chart of its own each time: a chart whose axes are removed keeps
    // their grid lines and labels in its scene, hundreds more each time.
    QChart* old = chart();
    QChart* c = newChart();
    m_view->setChart(c);
    m_footer = nullptr;
    delete old;
    const bool drawable = m_data.drawable();
    m_copy->setEnabled(drawable);
    m_save->setEnabled(drawable);
    // The note goes into the chart, under it, so that its pictures carry it;
    // the label keeps its words for whoever reads the pane's parts.
    m_note->setText(m_data.note);
    m_note->hide();
    if (!drawable) {
        m_message->setText(m_data.message);
        m_pages->setCurrentWidget(m_message);
        return;
    }
    if (m_data.kind == ChartKind::Time) {
        drawLines();
    } else {
        drawBars();
    }
    addFooter();
    // The room the labels need (the title's lines counted before they are
    // wrapped to the width), then the titles wrapped to the axes as they
    // come out at that size: one layout of the chart, not two.
    chart()->setTitle(
        titleHtml(m_data, QFontMetrics(chart()->titleFont()), std::max(200, m_view->width() - 40)));
    fitToLabels();
    setTitles();
    m_pages->setCurrentWidget(m_scroll);
}

// Bars across from the category axis; the first category at the top. One
// bar set, so that each bar fills its category; the effective dose is set
// apart by the colour of its selected bar. A gap is a bar of no length at the
// axis's end (a zero would have no logarithm).
void ChartResults::drawBars()
{
    QChart* c = chart();
    auto* series = new QHorizontalBarSeries;
    const int n = int(m_data.categories.size());
    auto* set = new QBarSet(QString());
    QList<qreal> values(n, axisStart(m_data.range));
    QList<int> apart;
    for (const results::ChartSeries& s : m_data.series) {
        for (int i = 0; i < n && i < s.values.size(); ++i) {
            if (s.values.at(i)) {
                values[n - 1 - i] = *s.values.at(i);
                if (s.setApart) {
                    apart << n - 1 - i;
                }
            }
        }
    }
    set->append(values);
    set->setLabel(m_data.series.size() == 1 ? html(m_data.series.first().name) : QString());
    set->setColor(kOrganColour);
    set->setBorderColor(kOrganColour.darker(115));
    set->setSelectedColor(kEffectiveColour);
    set->selectBars(apart);
    series->append(set);
    // Bars no thicker than a line of text is tall, however few.
    const double perCategory = std::max(1.0, (m_view->height() - 150.0) / std::max(1, n));
    series->setBarWidth(std::clamp(2.5 * fontMetrics().height() / perCategory, 0.2, 0.75));
    c->addSeries(series);
    connect(series, &QHorizontalBarSeries::hovered, this,
            [this, n](bool over, int index) { showToolTip(over, n - 1 - index); });

    QStringList categories = html(m_data.categories);
    std::reverse(categories.begin(), categories.end());
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setTitleText(html(m_data.categoryAxisTitle));
    categoryAxis->setGridLineVisible(false);
    auto* valueAxis = logAxis(m_data.range, m_data.valueAxisTitle);
    c->addAxis(categoryAxis, Qt::AlignLeft);
    c->addAxis(valueAxis, Qt::AlignBottom);
    makeLinesCosmetic(categoryAxis);
    makeLinesCosmetic(valueAxis);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    c->legend()->setVisible(false);
}

// One line per row; a gap breaks the line into pieces of one colour, of
// which only the first is named in the legend. Points are marked so that a
// value between two gaps still shows.
void ChartResults::drawLines()
{
    QChart* c = chart();
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(html(m_data.categories));
    categoryAxis->setTitleText(html(m_data.categoryAxisTitle));
    auto* valueAxis = logAxis(m_data.range, m_data.valueAxisTitle);
    c->addAxis(categoryAxis, Qt::AlignBottom);
    c->addAxis(valueAxis, Qt::AlignLeft);
    makeLinesCosmetic(categoryAxis);
    makeLinesCosmetic(valueAxis);
    int colour = 0;
    for (const results::ChartSeries& s : m_data.series) {
        const QColor lineColour = kLineColours[colour++ % std::size(kLineColours)];
        QList<QLineSeries*> pieces;
        QLineSeries* piece = nullptr;
        for (int i = 0; i <= s.values.size(); ++i) {
            const bool present = i < s.values.size() && s.values.at(i).has_value();
            if (present) {
                if (!piece) {
                    piece = new QLineSeries;
                    pieces << piece;
                }
                piece->append(i, *s.values.at(i));
            } else {
                piece = nullptr;
            }
        }
        if (pieces.isEmpty()) {
            pieces << new QLineSeries; // named in the legend though it has nothing to draw
        }
        for (int p = 0; p < pieces.size(); ++p) {
            QLineSeries* line = pieces.at(p);
            line->setName(html(s.name));
            QPen pen(lineColour);
            pen.setWidthF(2.0);
            line->setPen(pen);
            line->setPointsVisible(true);
            line->setMarkerSize(7);
            c->addSeries(line);
            line->attachAxis(categoryAxis);
            line->attachAxis(valueAxis);
            if (p > 0) {
                for (QLegendMarker* marker : c->legend()->markers(line)) {
                    marker->setVisible(false);
                }
            }
        }
    }
    c->legend()->setVisible(true);
}

// The least size at which every category's label has room of its own: the
// category axis leaves out labels that would touch. Bars take a line of
// text each; periods lie side by side, or slanted when they do not fit.
void ChartResults::fitToLabels()
{
    QChart* c = chart();
    const auto categoryAxes = c->axes(m_data.kind == ChartKind::Time ? Qt::Horizontal : Qt::Vertical);
    auto* categoryAxis =
        categoryAxes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(categoryAxes.first());
    if (!categoryAxis) {
        return;
    }
    const QFontMetrics labels(categoryAxis->labelsFont());
    const QFontMetrics titles(c->titleFont());
    const int n = int(m_data.categories.size());
    // The legend and notes under the plot take their own room.
    const int footer = m_footer ? qCeil(m_footer->boundingRect().height()) + 4 : 0;
    const int titleHeight = linesHeight(c->title(), titles) + 2 * labels.lineSpacing() + footer;
    // An upright axis title runs along the plot's height, each of its parts
    // on a line of its own at most: the plot is at least as tall as the
    // longest part, or the chart would cut it.
    const QString uprightTitle = m_data.kind == ChartKind::Time ? m_data.valueAxisTitle : m_data.categoryAxisTitle;
    int uprightNeeds = 0;
    for (const QString& part : uprightTitle.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        uprightNeeds = std::max(uprightNeeds, titles.horizontalAdvance(part) + 2 * labels.lineSpacing());
    }
    QSize least(320, 240);
    if (m_data.kind == ChartKind::Time) {
        int widest = 0;
        for (const QString& category : m_data.categories) {
            widest = std::max(widest, labels.horizontalAdvance(category));
        }
        // The value axis with its labels and title, the margins, the legend.
        const int aside = 8 * labels.averageCharWidth() + 3 * labels.lineSpacing() + 24;
        const int room = std::max(1, m_scroll->viewport()->width() - aside);
        // The axis leaves out a label whose box, turned, reaches into its
        // neighbour's: side by side when they fit, else slanted, else upright.
        const int w = widest + 8;
        const int h = labels.lineSpacing() + 8;
        struct Way
        {
            int angle;
            int across;
            int under;
        };
        const Way ways[] = {
            {0, w + 4, h}, {-45, int(0.72 * (w + h)) + 4, int(0.72 * (w + h))}, {-90, h + 4, w}};
        Way way = ways[2];
        for (const Way& candidate : ways) {
            if (n * candidate.across <= room) {
                way = candidate;
                break;
            }
        }
        categoryAxis->setLabelsAngle(way.angle);
        least.setWidth(std::max(least.width(), aside + n * way.across));
        least.setHeight(std::max(least.height(), titleHeight + way.under + 2 * labels.lineSpacing() +
                                                     std::max(8 * labels.lineSpacing(), uprightNeeds)));
    } else {
        // The labels whole beside the axis's title, and bars beside them
        // that still tell a decade from the next.
        int widest = 0;
        for (const QString& category : m_data.categories) {
            widest = std::max(widest, labels.horizontalAdvance(category));
        }
        // The chart gives an axis at most two fifths of its width, and
        // labels it may not cut run into the axis's title beyond that.
        least.setWidth(std::max({least.width(), widest + 3 * labels.lineSpacing() + 280,
                                 int((widest + 3 * labels.lineSpacing() + 24) / 0.38)}));
        // The value axis's labels and title under the bars, the margins.
        const int under = 4 * labels.lineSpacing() + 24;
        least.setHeight(
            std::max(least.height(), titleHeight + under + std::max(n * (labels.lineSpacing() + 4), uprightNeeds)));
    }
    m_view->setMinimumSize(least);
}

QString ChartResults::footerText() const
{
    QStringList lines = m_data.legend;
    if (!m_data.note.isEmpty()) {
        lines << m_data.note;
    }
    return lines.join(QLatin1Char('\n'));
}

// The legend and notes as a text of the chart's own, under the plot: the
// chart keeps a bottom margin as tall as the text, so nothing overlaps.
void ChartResults::addFooter()
{
    const QString text = footerText();
    if (text.isEmpty()) {
        return;
    }
    QChart* c = chart();
    m_footer = new QGraphicsTextItem(c);
    m_footer->setHtml(html(text.split(QLatin1Char('\n'))).join(QStringLiteral("<br>")));
    m_footer->setFont(c->titleFont());
    m_footer->setDefaultTextColor(c->titleBrush().color());
    connect(c, &QGraphicsWidget::geometryChanged, this, &ChartResults::placeFooter);
    placeFooter();
}

void ChartResults::placeFooter()
{
    if (!m_footer) {
        return;
    }
    QChart* c = chart();
    // Wrapped to the chart's width, or the view's before the chart has one.
    const qreal width = c->size().width() > 0 ? c->size().width() : m_view->width();
    m_footer->setTextWidth(std::max<qreal>(120, width - 16));
    const int height = qCeil(m_footer->boundingRect().height());
    QMargins margins = c->margins();
    if (margins.bottom() != height + 4) {
        margins.setBottom(height + 4);
        c->setMargins(margins);
    }
    m_footer->setPos(8, std::max<qreal>(0, c->size().height() - height - 2));
}

void ChartResults::showToolTip(bool over, int index)
{
    if (over && index >= 0 && index < m_data.toolTips.size()) {
        QToolTip::showText(QCursor::pos(), m_data.toolTips.at(index), m_view);
    } else {
        QToolTip::hideText();
    }
}

// A chart lays itself out when the event loop next runs; an image taken
// before then would show the chart as it was.
void ChartResults::settleLayout() const
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QGraphicsLayout* layout = chart()->layout()) {
        layout->activate();
    }
}

QImage ChartResults::image() const
{
    if (!m_data.drawable()) {
        return {};
    }
    settleLayout();
    return m_view->grab().toImage();
}

QByteArray ChartResults::encodedImage(const QString& path) const
{
    if (!m_data.drawable()) {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(m_view->size());
        generator.setViewBox(QRect(QPoint(0, 0), m_view->size()));
        generator.setTitle(m_data.title);
        generator.setDescription(
            m_data.notice.isEmpty() ? m_data.subtitle : m_data.subtitle + QLatin1Char('\n') + m_data.notice);
        QPainter painter;
        if (!painter.begin(&generator)) {
            return {};
        }
        settleLayout();
        // The scene itself, so that the drawing stays lines and text rather
        // than the view's pixels.
        const QRect viewport = m_view->viewport()->rect();
        m_view->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(m_view->size())),
                                m_view->mapToScene(viewport).boundingRect());
        if (!painter.end()) {
            return {};
        }
    } else if (!image().save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

Status ChartResults::writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    QString why;
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
        why = files::commitWhole(file);
        if (why.isEmpty()) {
            return {};
        }
    } else {
        why = file.errorString();
    }
    return Status::failure(ErrorKind::CannotWrite, why, why);
}

Status ChartResults::saveImage(const QString& path) const
{
    const QByteArray bytes = encodedImage(path);
    if (bytes.isEmpty()) {
        return Status::failure(ErrorKind::Failed, tr("the picture could not be made"));
    }
    return writeWhole(path, bytes);
}

void ChartResults::copyChart()
{
    const QImage picture = image();
    if (!picture.isNull()) {
        // The picture with its words: a program that takes text gets what the chart shows.
        auto* both = new QMimeData;
        both->setImageData(picture);
        both->setText(results::chartDescription(m_data));
        QApplication::clipboard()->setMimeData(both);
    }
}

void ChartResults::saveChart()
{
    if (!m_data.drawable()) {
        return;
    }
    const QString png = tr("PNG image (*.png)");
    const QString svg = tr("SVG drawing (*.svg)");
    QString filter;
    const QString appFolder = m_appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_appFolder;
    // A folder that is not there would make the file chooser take the path as
    // relative to the program's folder; only one that is there is proposed.
    const QString folder = results::startFolder(appFolder, m_saveFolder);
    QString path = SaveFileDialog::getFileName(this, tr("Save Chart"),
                                               QDir(folder).filePath(QStringLiteral("chart.png")), {png, svg},
                                               &filter);
    if (path.isEmpty()) {
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        path += filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    if (const auto own = programfiles::ownFileAt(path, programfiles::folders(appFolder))) {
        MessageBox::error(programfiles::refusalMessage(path, *own));
        return;
    }
    m_saveFolder = QFileInfo(path).absolutePath();
    // A pasted line break in the name, a device in its place: said before
    // anything is written.
    if (const QString why = files::outputProblem(path); !why.isEmpty()) {
        MessageBox::error(tr("The chart could not be saved to %1.").arg(QDir::toNativeSeparators(path)) +
                          QString::fromLatin1(kCrLf) + why);
        return;
    }
    if (const Status saved = saveImage(path); !saved) {
        MessageBox::error(tr("The chart could not be saved to %1.").arg(QDir::toNativeSeparators(path)) +
                          QString::fromLatin1(kCrLf) + saved.reasons().value(0));
    }
}

} // namespace kvor::ui
