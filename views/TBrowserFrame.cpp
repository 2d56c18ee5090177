/*
 * Hosts one web page or HTML text through an IWebSurface and paints a short note itself when there
 * is none to show. CreateBrowser gets the surface from the engine module once; an HTML text, zoom
 * or start address given earlier waits in members until then. Afterwards the navigation calls go
 * straight to the surface, and its events come back through showLoadError and changeTitle, which
 * turn them into signals. paintEvent draws only while the engine is missing or the host has
 * reported no page.
 */
#include "views/TBrowserFrame.h"

#include "core/Localisation.h"
#include "views/BrowserPolicy.h"
#include "views/WebModule.h"
#include "views/WebSurface.h"
#include "widgets/Backdrop.h"
#include "widgets/oDesign.h"

#include <QPainter>
#include <QResizeEvent>

namespace {

// The frame keeps a border of one pixel around the page.
constexpr int padding = 1;
// Its notes keep this far from its edges.
constexpr int textInset = 4;

} // namespace

TBrowserFrame::TBrowserFrame(QWidget *owner)
    : QWidget(owner)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TBrowserFrame::CreateBrowser()
{
    if (m_created)
        return;
    // Set before the module is asked for: engineMissing() reads "created, but no surface" as a
    // missing engine, and a failed attempt is not repeated.
    m_created = true;
    IWebEngineModule *module = webEngineModule();
    if (!module) {
        update();
        return;
    }
    // Where the pages did not foresee this view, its window is made ready now (made anew when
    // shown), not by Qt when the view comes.
    if (QWidget *top = window(); top != this)
        prepareWindowForWebViews(top);
    IWebSurface::Events events;
    // The guarded pointer makes an event that arrives after the frame is gone do nothing.
    events.loadError = [frame = QPointer<TBrowserFrame>(this)](const QUrl &url, const QString &text,
                                                               int code) {
        if (frame)
            frame->showLoadError(url, text, code);
    };
    events.titleChanged = [frame = QPointer<TBrowserFrame>(this)](const QString &title) {
        if (frame)
            frame->changeTitle(title);
    };
    events.navigationAllowed = &navigationAllowed;
    m_surface = module->createSurface(this, std::move(events));
    m_surfaceWidget = m_surface->widget();
    m_surfaceWidget->setGeometry(rect().adjusted(padding, padding, -padding, -padding));
    m_surfaceWidget->show();
    // The page now covers the frame, so paintEvent must stop drawing the note. Without a module
    // this point is not reached, and a note from showNoPage stays.
    m_noPage = false;
    if (m_zoom != 1)
        m_surface->setZoom(m_zoom);
    // A waiting HTML text wins over FHomepage; the exchange empties the member as the text is
    // handed on.
    if (!m_pendingHtml.isEmpty())
        m_surface->loadHtml(std::exchange(m_pendingHtml, QString()), QUrl());
    else
        m_surface->load(FHomepage.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                                            : QUrl::fromUserInput(FHomepage));
    FocusBrowser();
}

void TBrowserFrame::LoadString(const QString &html)
{
    if (m_surface)
        m_surface->loadHtml(html, QUrl());
    else
        m_pendingHtml = html;
}

void TBrowserFrame::BackBtnClick()
{
    if (m_surface)
        m_surface->goBack();
}

void TBrowserFrame::ForwardBtnClick()
{
    if (m_surface)
        m_surface->goForward();
}

void TBrowserFrame::ReloadBtnClick()
{
    if (m_surface)
        m_surface->reloadPage();
}

void TBrowserFrame::StopBtnClick()
{
    if (m_surface)
        m_surface->stopLoading();
}

void TBrowserFrame::CloseBrowser()
{
    if (m_closing)
        return;
    // Set before the page ends, so a call that comes back in from closePage or from a slot of
    // browserDestroyed returns at once. The signal goes out even when no surface was made.
    m_closing = true;
    if (m_surface)
        m_surface->closePage();
    Q_EMIT browserDestroyed();
}

void TBrowserFrame::FocusBrowser()
{
    if (m_surfaceWidget)
        m_surfaceWidget->setFocus(Qt::OtherFocusReason);
}

void TBrowserFrame::setZoom(qreal factor)
{
    m_zoom = qBound(0.25, factor, 5.0);
    if (m_surface)
        m_surface->setZoom(m_zoom);
}

void TBrowserFrame::showNoPage(const QString &caption)
{
    // Without effect once CreateBrowser has run, whether or not it found an engine.
    if (m_created)
        return;
    m_noPage = true;
    m_caption = caption;
    update();
}

QStringList TBrowserFrame::noPageTexts() const
{
    const QString note = Translate(QStringLiteral("No web page set up"));
    if (m_caption.isEmpty())
        return {note};
    // fittingText tries these in turn and falls back to the last, so their order is the order of
    // preference.
    return {m_caption + QLatin1Char('\n') + note, note, m_caption};
}

QString TBrowserFrame::noPageText() const
{
    return fittingText(noPageTexts()).first;
}

std::pair<QString, QFont> TBrowserFrame::fittingText(const QStringList &texts) const
{
    const QRect room = rect().adjusted(textInset, textInset, -textInset, -textInset);
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont font = getDesign() == 1 ? getDefaultFont() : this->font();
    // The note grows and shrinks with the page's zoom (a floor plan's scale), but never below
    // a readable size.
    const int smallest = smallestReadablePixels();
    // QFontInfo gives a pixel size even for a font set in points. At 13 pixels and zoom 2 the
    // search starts at 26; at zoom 0.25 it would start at 3, unless the smallest readable size is
    // larger and takes over.
    const int largest = qMax(smallest, qRound(QFontInfo(font).pixelSize() * m_zoom));
    // Each text runs through all sizes before the next is tried, so a longer text in small type
    // wins over a shorter one in large type.
    for (const QString &text : texts) {
        for (int pixels = largest; pixels >= smallest; --pixels) {
            font.setPixelSize(pixels);
            if (room.contains(QFontMetrics(font).boundingRect(room, flags, text)))
                return {text, font};
        }
    }
    return {texts.isEmpty() ? QString() : texts.last(), font};
}

void TBrowserFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_surfaceWidget)
        m_surfaceWidget->setGeometry(rect().adjusted(padding, padding, -padding, -padding));
}

void TBrowserFrame::paintEvent(QPaintEvent *)
{
    if (!engineMissing() && !m_noPage)
        return;
    const bool themed = getDesign() == 1;
    const ArgbColor wanted =
        themed ? getSubTextColor() : palette().color(QPalette::PlaceholderText).rgba();
    const QRect room = rect().adjusted(textInset, textInset, -textInset, -textInset);
    const auto [text, font] = fittingText(
        m_noPage ? noPageTexts()
                 : QStringList{Translate(QStringLiteral("Web pages cannot be shown."))});
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(readableTextOn(*this, wanted, room)));
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void TBrowserFrame::showLoadError(const QUrl &url, const QString &, int code)
{
    if (!m_surface || !showsLoadError(code))
        return;
    // The engine's error text means little to a user; the page says what happened.
    const bool themed = getDesign() == 1;
    const ErrorPageLook look{
        themed ? QColor::fromRgba(getCellBGColor()) : palette().color(QPalette::Base),
        themed ? QColor::fromRgba(getTextColor()) : palette().color(QPalette::Text),
        themed ? QColor::fromRgba(getSubTextColor()) : palette().color(QPalette::PlaceholderText),
        Translate(QStringLiteral("This page cannot be reached"))};
    m_surface->loadHtml(loadErrorPage(url, look), QUrl());
    Q_EMIT errorPageShown(url);
}

void TBrowserFrame::changeTitle(const QString &title)
{
    // Stored first, so that a slot of the signal already reads the new title through title().
    m_title = title;
    Q_EMIT titleChanged(title);
}
