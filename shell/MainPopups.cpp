/*
 * Shows popups one at a time on a single layer over the panel and turns questions into callbacks.
 * Records go through showPopupEx() into m_queue, and m_currentId names the one on the layer, 0
 * meaning none. For a question, put() also files a reply under the popup's id in m_waiting. A
 * button press then leads to reply(), which takes it out, closes the popup and only then runs the
 * callback, so a callback can open the next popup without having it closed again.
 */
#include "shell/MainPopups.h"

#include "core/SettingsPin.h"
#include "shell/TPopupLayer.h"

#include <QPointer>

namespace {

const QString okText = QStringLiteral("OK");
const QString cancelText = QStringLiteral("Cancel");

} // namespace

MainPopups::MainPopups(QWidget *panel)
    : QObject(panel)
    , m_layer(new TPopupLayer(panel))
{
    // Wired once for all popups: the member pointer picks the action from whichever record is at
    // the head when the button is pressed.
    const auto runAction = [this](TNProc TPopupRec::*action) {
        if (const TPopupRec *shown = m_queue.head(); shown && shown->id == m_currentId) {
            // The action may close this popup: it runs on its own copy.
            const TNProc run = shown->*action;
            if (run)
                run();
        }
    };
    m_layer->onButton1 = [runAction] { runAction(&TPopupRec::bp1); };
    m_layer->onButton2 = [runAction] { runAction(&TPopupRec::bp2); };
}

// The open questions go unanswered: their askers may be going too.
MainPopups::~MainPopups() = default;

bool MainPopups::isShowing() const
{
    return m_currentId != 0;
}

int MainPopups::showPopupEx(const QString &bigl, const QString &l1, const QString &l2,
                            const QString &b1, const QString &b2, TNProc b1p, TNProc b2p,
                            bool ontop, const QString &pin)
{
    if (onPopupQueued)
        onPopupQueued();
    const int id =
        m_queue.add({bigl, l1, l2, b1, b2, std::move(b1p), std::move(b2p), 0, pin}, ontop);
    // An ordinary popup waits while another is up; with ontop the head is shown at once and the
    // covered popup stays queued.
    if (!isShowing() || ontop)
        showHead();
    return id;
}

int MainPopups::showPopup(const QString &bigl, const QString &l1, const QString &l2,
                          const QString &b1, const QString &b2, TNProc b1p, TNProc b2p, bool ontop)
{
    return showPopupEx(bigl, l1, l2, b1, b2, std::move(b1p), std::move(b2p), ontop, QString());
}

void MainPopups::closePopup(int nr)
{
    m_queue.remove(nr);
    // A popup that stays up is left as it is (a PIN being typed keeps its digits).
    if (isShowing() && nr != m_currentId)
        return;
    // Cleared before the hook runs, so a popup queued from onQueueEmptied finds nothing showing
    // and appears at once.
    m_currentId = 0;
    m_layer->hide();
    if (!m_queue.isEmpty())
        showHead();
    else if (onQueueEmptied)
        onQueueEmptied();
}

void MainPopups::showHead()
{
    const TPopupRec *head = m_queue.head();
    m_currentId = head->id;
    m_layer->showRecord(*head);
}

void MainPopups::defaultClosePopup()
{
    if (isShowing())
        closePopup(m_currentId);
}

void MainPopups::ShowLoadingWithText(const QString &mess)
{
    loadingID = showPopup(
        mess, {}, {}, okText, {}, [this] { defaultClosePopup(); }, {}, false);
}

void MainPopups::ShowLoadingForm()
{
    if (m_queue.contains(loadingID))
        return;
    closePopup(loadingID);
    loadingID = showPopup(
        QStringLiteral("Loading . . ."), {}, {}, okText, {}, [this] { HideLoadingForm(); }, {},
        false);
}

void MainPopups::HideLoadingForm()
{
    closePopup(loadingID);
}

void MainPopups::closeIfQueued(int id)
{
    // With an empty queue, closePopup() would raise onQueueEmptied even for an unknown id; the
    // test prevents that.
    if (m_queue.contains(id))
        closePopup(id);
}

int MainPopups::popupOK(const QString &title, const QString &mess)
{
    return showPopup(
        {}, title, mess, okText, {}, [this] { defaultClosePopup(); }, {}, true);
}

void MainPopups::askPinEntry(const QString &title, QObject *context,
                             std::function<void(std::optional<QString> entered)> answered)
{
    // Cancel is button 1 and OK button 2 here, the reverse of askOkCancel(), so the callbacks of
    // the PIN and code prompts test for 2.
    TPopupRec record{{}, title, QStringLiteral("PIN"), cancelText, okText};
    record.pin = QStringLiteral("*"); // any text makes it a prompt; the caller checks the entry
    put(std::move(record),
        [alive = QPointer<QObject>(context), answered](int button, const QString &entry) {
            if (alive && answered)
                answered(button == 2 ? std::optional<QString>(entry) : std::nullopt);
        });
}

void MainPopups::askYesNo(const QString &title, const QString &mess, Answered answered)
{
    put({{}, title, mess, QStringLiteral("Yes"), QStringLiteral("No")},
        [answered](int button, const QString &) { answered(button == 1); });
}

void MainPopups::askOkCancel(const QString &title, const QString &mess, Answered answered)
{
    put({{}, title, mess, okText, cancelText},
        [answered](int button, const QString &) { answered(button == 1); });
}

void MainPopups::askChoice(const QString &title, const QString &mess, const QString &but1,
                           const QString &but2, Answered answered)
{
    put({{}, title, mess, but1, but2},
        [answered](int button, const QString &) { answered(button == 1); });
}

void MainPopups::askPin(const QString &title, const QString &pin, Answered answered)
{
    TPopupRec record{{}, title, QStringLiteral("PIN"), cancelText, okText};
    record.pin = pin;
    put(std::move(record), [pin, answered](int button, const QString &entry) {
        // The settings PIN is kept only as its hash; other PINs (kiosk) come as typed.
        answered(button == 2 &&
                 (IsHashedSettingsPin(pin) ? SettingsPinMatches(pin, entry) : entry == pin));
    });
}

void MainPopups::askCode(const QString &title, const QString &mess, qint32 code,
                         Answered answered)
{
    if (m_codePromptOpen) {
        answered(false);
        return;
    }
    // Set before the hook, so a code prompt asked from inside onCodePrompt is refused.
    m_codePromptOpen = true;
    if (onCodePrompt)
        onCodePrompt();
    TPopupRec record{{}, title, mess, cancelText, okText};
    record.pin = QString::number(code);
    put(std::move(record), [this, code, answered](int button, const QString &entry) {
        // Released before the answer, so the callback may ask for another code at once.
        m_codePromptOpen = false;
        answered(button == 2 && enteredCode(entry) == code);
    });
}

void MainPopups::put(TPopupRec record, Reply reply)
{
    // A button acts only while its popup is the one shown.
    record.bp1 = [this] { this->reply(m_currentId, 1); };
    // The id is unknown until showPopupEx() returns, so both actions read m_currentId when
    // pressed.
    record.bp2 = [this] { this->reply(m_currentId, 2); };
    const int id = showPopupEx(record.lb, record.l1, record.l2, record.b1, record.b2, record.bp1,
                               record.bp2, true, record.pin);
    m_waiting.insert(id, std::move(reply));
}

void MainPopups::reply(int id, int button)
{
    // Taking the entry out makes each answer run at most once; a second call for the same id gets
    // an empty reply.
    const Reply answer = m_waiting.take(id);
    // Read before closing, since closePopup() may put the next record on the same layer. With
    // button 0 the field may belong to another popup, so it is not read.
    const QString entry = button == 0 ? QString() : m_layer->pinText();
    closePopup(id);
    if (answer)
        answer(button, entry);
}

void MainPopups::endAllWaits()
{
    // keys() is a copy, so reply() can remove entries during the loop. A question opened by one of
    // the callbacks is not in it and stays open.
    for (const int id : m_waiting.keys())
        reply(id, 0);
}
