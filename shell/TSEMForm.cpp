/*
 * Builds the energy-manager dialog once and refills it at each opening. Init clears the old state,
 * shows the waiting row and sends two independent requests, one for the element list and one for
 * the chart page. Their replies are stored in m_jsonlist and m_htmlraw, and UpdateList and
 * UpdateHTML rebuild the view from these. Geometry flows from the content's size through doLayout
 * to doLayoutTable, which stacks the rows. FormShow has to come before the dialog is of use,
 * because Init sets the texts, the colours and the browser.
 */
#include "shell/TSEMForm.h"

#include "cells/TorvixSEMElementCell.h"
#include "core/Contrast.h"
#include "core/DelayedCalls.h"
#include "core/Localisation.h"
#include "model/IKanzo.h"
#include "model/ThemeChoice.h"
#include "shell/DialogLook.h"
#include "shell/SEMFormPolicy.h"
#include "views/TBrowserFrame.h"
#include "widgets/Backdrop.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int designWidth = 850;
constexpr int designHeight = 531;

// The list's panel: design one's panel colours, the classic design's field colours.
struct ListColours
{
    QColor ground;
    ArgbColor text;
};

// In design one the text colour is adjusted to the cell ground; otherwise both colours come from
// the same system palette. Ground and text belong together, so take them from one call's design.
ListColours listColours()
{
    if (getDesign() == 1)
        return {QColor::fromRgba(getCellBGColor()),
                ReadableTextColor(getTextColor(), getCellBGColor())};
    const QPalette system = QGuiApplication::palette();
    return {system.color(QPalette::Base), system.color(QPalette::Text).rgba()};
}

// A panel that tells when it was resized: the dialog's content (the overlay resizes it) and
// the table's rows (they follow the table's width).
class ResizeNotifier : public QWidget
{
public:
    using QWidget::QWidget;
    // May be empty, in which case a resize is handled as in a plain QWidget.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

// The table's rows on a ground of one colour, which their texts and icons are made to read on.
class ListRows : public ResizeNotifier, public BackdropSource
{
public:
    QColor ground;
    // The area asked for does not matter, as one colour fills the whole widget.
    std::optional<ArgbColor> backdropAt(const QRect &) const override { return ground.rgba(); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ground); }
};

} // namespace

TSEMForm::TSEMForm(QObject *owner)
    : QObject(owner)
{
    // Made without a parent, so the destructor deletes it unless another owner has done so first.
    m_scrollBox = new TScrollBoxFix;
    m_scrollBox->preferedWidth = designWidth;
    m_scrollBox->preferedHeight = designHeight;
    m_scrollBox->setWidgetResizable(true);
    m_scrollBox->cancel = [this] { OKButtonClick(); }; // the energy manager has OK alone
    // A large window shows it larger, so that the chart's writing reads.
    m_scrollBox->fitToRoom = [this](QSize room) {
        // Starts from the design size and not from the current preferred size, so repeated calls
        // do not add up.
        const QSize size = semDialogSize(QSize(designWidth, designHeight), room);
        m_scrollBox->preferedWidth = float(size.width());
        m_scrollBox->preferedHeight = float(size.height());
    };
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new ResizeNotifier;
    content->setObjectName(QStringLiteral("dialogContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    // A narrow window gets the chart under the list (semFormPlaces), not a cut dialog.
    content->setMinimumSize(240, 300);
    content->onResize = [this] { doLayout(); };
    m_content = content;
    m_scrollBox->setWidget(content);

    m_panel1 = asDialogPanel(new QFrame(content));
    // The scroll area is not set to resize its widget, so doLayoutTable has to give the rows their
    // size.
    m_table = new QScrollArea(m_panel1);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new ListRows;
    rows->onResize = [this] { doLayoutTable(); };
    m_rows = rows;
    m_table->setWidget(rows);
    rows->setAutoFillBackground(false); // they paint their ground themselves

    m_panel2 = new QWidget(content);
    m_webv = new TBrowserFrame(m_panel2);

    m_splitButton = makeDialogButton(content, false);
    m_splitButton->hide();
    connect(m_splitButton, &QPushButton::clicked, this, &TSEMForm::SplitButtonClick);
    m_okButton = makeDialogButton(content, true);
    connect(m_okButton, &QPushButton::clicked, this, &TSEMForm::OKButtonClick);
    // The content is still hidden, so Qt holds its resize event back until it is shown, but size()
    // gives doLayout the designed size from now on.
    content->resize(designWidth, designHeight);
}

// m_scrollBox is a QPointer: if the overlay has destroyed the content it reads null, and deleting
// null does nothing.
TSEMForm::~TSEMForm()
{
    // The content may lie in the overlay, which may have gone with the main window already;
    // the rows go with it.
    delete m_scrollBox.data();
}

QWidget *TSEMForm::ScrollBox()
{
    return m_scrollBox;
}

void TSEMForm::FormShow()
{
    Init();
}

// The stored replies are dropped before UpdateList and UpdateHTML run, otherwise the last
// opening's rows and chart would show again. m_splitphases goes back to false to match the
// combined chart requested below.
void TSEMForm::Init()
{
    CleanRows();
    m_jsonlist.reset();
    m_htmlraw.clear();
    m_splitphases = false;
    m_scrollBox->setWindowTitle(Translate(QStringLiteral("SEM")));
    applyDialogLook(m_scrollBox);
    // Set before UpdateList makes the cells, which lie on this ground. The cast holds because the
    // constructor puts a ListRows into m_rows.
    static_cast<ListRows *>(m_rows)->ground = listColours().ground;
    m_okButton->setText(Translate(QStringLiteral("OK")));
    m_splitButton->hide();
    UpdateList();
    m_webv->CreateBrowser();
    askChart(true);
    // With no controller nothing is requested, and the waiting row stays. A failed request arrives
    // as an empty text.
    if (IKanzo *kanzo = Kanzo())
        kanzo->getSEMelements({this, [this](std::optional<QString> json) {
                                   SEMJSONLoaded(json.value_or(QString()));
                               }});
    // Works from m_htmlraw, so it shows the blank page while no reply is there and the chart if
    // one has already come.
    UpdateHTML();
}

void TSEMForm::askChart(bool combined)
{
    // A failure shows the blank page (SEMHTMLFailed).
    if (IKanzo *kanzo = Kanzo())
        kanzo->getSEMhtml(
            {this,
             [this](std::optional<QString> html) { SEMHTMLLoaded(html.value_or(QString())); }},
            combined, 0, 0);
}

// Lays out at once and again after 200 ms, then repaints after 400 ms. Each pass reads the sizes
// of its own moment, so repeating it does no harm.
void TSEMForm::InitDelayed()
{
    doLayout();
    RunDelayed(
        this, [this] { doLayout(); }, 200);
    RunDelayed(
        this, [this] { m_content->update(); }, 400);
}

// The cells are deleted at once, not later, so pointers taken from cells() do not outlive the next
// UpdateList or Init. RemoveFromSenders has to run while the cell still exists.
void TSEMForm::CleanRows()
{
    for (TorvixBaseCell *cell : std::as_const(m_cells)) {
        cell->RemoveFromSenders();
        delete cell;
    }
    m_cells.clear();
}

void TSEMForm::SEMJSONLoaded(const QString &json)
{
    const SEMListUpdate update = semListUpdate(json);
    // Without a replacing update the former list stays, or the waiting row if there was none yet;
    // the cells are rebuilt either way.
    if (update.replaces)
        m_jsonlist = update.rows;
    UpdateList();
}

void TSEMForm::UpdateList()
{
    CleanRows();
    const qreal s = getUiScale();
    const ArgbColor text = listColours().text;
    // An unset list means no answer yet and gives the waiting row, whereas a list that is set but
    // empty gives a table without rows.
    if (m_jsonlist) {
        for (const SEMListRow &row : std::as_const(*m_jsonlist)) {
            auto *cell = new TorvixSEMElementCell(m_rows, nullptr, m_rows);
            cell->typeIconMargins = {10, 15, 15, 15};
            cell->npcid = row.id;
            cell->setFGColor(text);
            // Only the height counts here, for example 90 at a scale of 1.5; doLayoutTable sets
            // the width.
            cell->resize(cell->width(), qRound(60 * s));
            cell->setValue(QString::number(row.id), QString(), row.json, 0);
            m_cells.append(cell);
        }
    } else {
        auto *waiting = new TorvixBaseCell(m_rows, nullptr, m_rows);
        waiting->setFGColor(text);
        if (waiting->leftLabel)
            waiting->leftLabel->setText(Translate(QStringLiteral("Loading...")));
        m_cells.append(waiting);
    }
    // Children added to a parent that is already visible stay hidden until they are shown
    // themselves.
    for (TorvixBaseCell *cell : std::as_const(m_cells))
        cell->show();
    doLayout();
}

void TSEMForm::SEMHTMLLoaded(const QString &html)
{
    m_htmlraw = html;
    UpdateHTML();
}

void TSEMForm::SEMHTMLFailed()
{
    SEMHTMLLoaded(QString());
}

void TSEMForm::UpdateHTML()
{
    const SEMPhaseButton button = semPhaseButton(m_htmlraw);
    // m_splitphases follows the page that arrived, not the button press, so it stays right when a
    // request fails. A page that offers no switch leaves it unchanged. The button's text names the
    // other view, the one a press would ask for.
    if (button.shown) {
        m_splitphases = button.splitShown;
        m_splitButton->setText(Translate(m_splitphases ? QStringLiteral("Combined phases")
                                                       : QStringLiteral("Split phases")));
    }
    m_splitButton->setVisible(button.shown);
    m_shownPage = semDialogChartPage(m_htmlraw);
    m_webv->LoadString(m_shownPage);
}

void TSEMForm::SplitButtonClick()
{
    // Hidden until the reply runs UpdateHTML, so a second press cannot send another request
    // meanwhile.
    m_splitButton->hide();
    // A page of split phases asks for combined ones, and the reverse.
    askChart(m_splitphases);
}

// Also runs as the scroll box's cancel action. It closes nothing itself; that is left to onDone.
void TSEMForm::OKButtonClick()
{
    if (onDone)
        onDone();
}

void TSEMForm::doLayout()
{
    const SEMFormPlaces places = semFormPlaces(m_content->size());
    // The panels are placed before their children, since the table and the browser take their size
    // from the panel's rect. A list panel of 300 x 400 gives a table of 296 x 388 at 2,6.
    m_panel1->setGeometry(places.list);
    // Inside the panel's rounded frame.
    m_table->setGeometry(m_panel1->rect().adjusted(2, 6, -2, -6));
    m_panel2->setGeometry(places.chart);
    m_webv->setGeometry(m_panel2->rect());
    m_splitButton->setGeometry(places.phaseButton);
    m_okButton->setGeometry(places.okButton);
    doLayoutTable();
}

void TSEMForm::doLayoutTable()
{
    const int width = m_table->viewport()->width();
    int y = 0;
    for (TorvixBaseCell *cell : std::as_const(m_cells)) {
        const int height = qMax(1, cell->height());
        cell->setGeometry(0, y, width, height);
        cell->doLayout(nullptr);
        // The height is read again after the cell's doLayout, so if that changed it, the next row
        // still starts at this one's lower edge.
        y += cell->height();
    }
    // At least as high as the viewport, so the ground also fills the space below the last row: two
    // rows of 60 in a viewport of 400 give 400, ten give 600 and scroll. A changed size calls this
    // method again through onResize; the chain ends once the size stays the same, as Qt then sends
    // no resize event.
    m_rows->resize(width, qMax(y, m_table->viewport()->height()));
}
