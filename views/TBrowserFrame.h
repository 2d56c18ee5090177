#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class IWebSurface;

// One embedded web page, or one HTML text, inside a cell, a floor-plan icon or a dialog. It has
// no address bar and no buttons. The web engine draws and takes the input; the frame decides
// what it loads: the hosts' start address (FHomepage) once CreateBrowser runs, HTML texts, and
// in place of a page that failed to load, an error page of its own. Pages cannot open new
// windows or tabs and go only to web addresses.
//
// The engine is started by the first frame whose browser is created, not before; without the
// engine module the frame shows a quiet note in its place. Main thread only.
class TBrowserFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TBrowserFrame(QWidget *owner = nullptr);

    // The address the browser starts at; empty starts it at "about:blank".
    QString FHomepage;

    // Creates the browser once and loads FHomepage; later calls do nothing.
    void CreateBrowser();
    // Shows an HTML text in place of the page. A text given before CreateBrowser is shown once
    // the browser exists.
    void LoadString(const QString &html);
    void BackBtnClick();
    void ForwardBtnClick();
    void ReloadBtnClick();
    void StopBtnClick();
    // Ends the page; a second call does nothing.
    void CloseBrowser();
    void FocusBrowser();
    // Draws the page at this factor of its own size (a floor plan's scale), within what the
    // engine allows (0.25 to 5).
    void setZoom(qreal factor);
    qreal zoom() const { return m_zoom; }
    // The host has no page to show: instead of an empty box the frame says so, under the
    // host's caption (when it has one). A frame too small for both shows what of it fits
    // readably: the note alone, else the caption alone.
    void showNoPage(const QString &caption);
    bool showsNoPage() const { return m_noPage; }
    // The text the frame then shows at its size.
    QString noPageText() const;

    bool browserCreated() const { return m_created; }
    // The engine module could not be loaded: the note shows.
    bool engineMissing() const { return m_created && !m_surface; }
    // The last title the page gave.
    QString title() const { return m_title; }

Q_SIGNALS:
    void titleChanged(const QString &title);
    // CloseBrowser ended the page.
    void browserDestroyed();
    // A page failed to load and the error page took its place.
    void errorPageShown(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showLoadError(const QUrl &url, const QString &errorText, int code);
    void changeTitle(const QString &title);
    // What the frame may say without a page, longest first.
    QStringList noPageTexts() const;
    // The first of texts that fits the frame in a readable font, and that font (made smaller
    // as far as needed); the last text when none fits.
    std::pair<QString, QFont> fittingText(const QStringList &texts) const;

    IWebSurface *m_surface = nullptr;
    QPointer<QWidget> m_surfaceWidget;
    QString m_pendingHtml;
    QString m_title;
    QString m_caption;
    qreal m_zoom = 1;
    bool m_created = false;
    bool m_closing = false;
    bool m_noPage = false;
};
