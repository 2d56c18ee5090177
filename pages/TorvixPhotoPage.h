#pragma once

#include "core/DelayedCalls.h"
#include "core/ProgramClock.h"
#include "pages/KeyedReceivers.h"
#include "pages/PhotoPageGeometry.h"
#include "pages/StatusIndex.h"
#include "views/TSonosFSView.h"
#include "widgets/Backdrop.h"
#include "widgets/IorvixPage.h"
#include "widgets/RowKinds.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <utility>

class BackgroundPicture;
class TRoundedImage;
class TorvixBaseCell;
class TorvixPageComponent;
class TorvixPageController;
class TorvixPhotoIcon;

// The floor-plan page: the plan of a floor or room (a gateway picture) fitted inside the
// margins of its border type, with the page's rows as icons placed on it in thousandths of
// the picture. It hands the pushed "S" lines and the values it read to its icons, and a
// click on an icon opens that row's cell in a bar at the bottom of the page (or, for kinds
// without a bar, runs the hidden cell's action: opening a page, for instance). The bar
// closes on a click on the background, after 10 seconds without use, when another icon is
// clicked and when the icons are rebuilt, but not while a question of its cell waits for the
// user's answer.
//
// Created by its page controller for a page node whose view variant is 1; the page owns
// its icons, the open cell and everything it draws. The delayed layout passes are bound to
// the page. Main thread only.
class TorvixPhotoPage : public QWidget,
                        public BackdropSource,
                        public IorvixPage,
                        public ISonosViewHost
{
    Q_OBJECT
public:
    static constexpr int firstLayoutMs = 800;
    static constexpr int secondLayoutMs = 1300;
    static constexpr int tickMs = 250;
    static constexpr int popupIdleMs = 10001;
    static constexpr int repaintAfterPopupMs = 300;

    TorvixPhotoPage(TorvixPageController *owner, TorvixPageComponent *page);
    ~TorvixPhotoPage() override;

    // The cell a click on a floor-plan icon of that node opens, owned by the page (not yet
    // shown); none for a kind that opens nothing there.
    TorvixBaseCell *createPopupCell(TorvixPageComponent *node);

    QPointer<TorvixPageComponent> pc;
    QList<TorvixPhotoIcon *> icons; // in configuration order
    BackgroundPicture *BGimage = nullptr;
    TRoundedImage *FGimage = nullptr;
    QImage FGbitmap;
    int bgImageMode = 0;
    QRgb FfgColor = 0;
    QRgb FbgColor = 0xFF000000;
    QRgb FspColor = 0;
    int pageIconColor = 0;
    TTaskDelayed delayedtask; // the repaint after a popup opened
    QPointer<TorvixPageController> xOwner;
    const RowKinds rowKinds;      // its stack's
    QWidget *container = nullptr; // the bottom bar
    QPointer<TorvixBaseCell> cell;
    PhotoPageOptions options;
    ClockTimer *ticktimer = nullptr;
    // The last user action on the page (steady: a change of the system's time moves nothing).
    ProgramSteadyClock::time_point lastUserActive;

    // The plan picture's rectangle after the last layout.
    PhotoPicture picture() const { return m_picture; }
    // The bar's look for the open cell.
    PopupBar popupBar() const { return m_bar; }

    // One value for the icons: from a read with the page as target (role is the read's tag),
    // or from a pushed "S" line (once with each role).
    void processStatusString(const QString &key, const QString &value, int role);
    void deliverStatusValue(const QString &key, const QString &value, int tag)
    {
        processStatusString(key, value, tag);
    }

    // The popup bar.
    void onIconClick(TorvixPhotoIcon *icon, bool longPress);
    // The full-screen player a player's icon opened in the classic design, or nullptr.
    TSonosFSView *sonosView() const { return m_sonosView; }
    void endSonosFS();
    // ISonosViewHost
    void sonosViewRefresh() override { RefreshValues(); }
    void sonosViewUserActive() override { userActive(); }
    void endSonosView() override { endSonosFS(); }
    void bgClick();
    void Tick();

    // IorvixPage
    void setPageFGColor(QRgb color) override;
    void setPageBGColor(QRgb color) override;
    void setPageSPColor(QRgb color) override;
    QRgb getPageFGColor() const override { return FfgColor; }
    QRgb getPageBGColor() const override { return FbgColor; }
    QRgb getPageSPColor() const override { return FspColor; }
    void iconsVisibilityUpdate() override;
    void RebuildPage() override;
    void doLayout(QObject *sender) override;
    void doLayoutFR() override;
    void doLayoutFR2() override;
    void doLayoutE(QObject *sender, bool repaint) override;
    void GotoPage(TorvixPageComponent *component) override;
    void GoneToPage(TorvixPageComponent *) override {}
    void Confirm(const QObject *context, const QString &msg,
                 std::function<void(bool)> answered) override;
    void setBGimage(const QImage &bitmap, int mode) override;
    void DoResize(QObject *sender) override;
    void DoRealign() override {}
    void processStatusData(const QString &text) override;
    void RefreshValues() override;
    void RefreshImages() override;
    void HideWebsites() override;
    void ShowWebsites() override;
    void pauseDemoVideo() override;
    void showDemoVideo() override;
    void willShow() override;
    void willHide() override;
    void didShow() override;
    void userActive() override;
    void removeAllSenders() override;
    bool isVis() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The page colour it fills itself with.
    std::optional<ArgbColor> backdropAt(const QRect &) const override { return FbgColor; }
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void removeIcons();
    void closeCell();
    // selectsNow: a cell that opens its popup at once does so now (the click does not
    // select it).
    void showCell(TorvixPageComponent *node, bool selectsNow);
    void placeBar();
    void placeBackground();
    // Raised texts that would run into an icon or an earlier text are not drawn.
    void giveWayToIcons();
    void openSonosFS(TorvixPhotoIcon *icon);
    // How a value reaches the icons: as the gateway sent it, or kept for icons made anew
    // (shown as the earlier icons showed it: a player's control holds nothing back for it).
    enum class Handed { Now, Kept };
    // A player's status value for its icon's compact control and the open full-screen player;
    // false when it is not that player's.
    bool takeSonosStatus(TorvixPhotoIcon *icon, const QString &key, const QString &value,
                         Handed handed);
    void setPlanPicture(const QImage &plan);

    PhotoPicture m_picture;
    PopupBar m_bar;
    QPointer<TorvixPhotoIcon> m_clicking; // the icon whose click runs now
    QPointer<TSonosFSView> m_sonosView;
    bool m_pressed = false;
    int m_openQuestions = 0; // asked through the page and not yet answered
    // Hands a value to the icons that act on key, in each role from firstRole to
    // lastRole and in page order within a role; false when the page went or rebuilt its
    // icons meanwhile.
    bool offerToIcons(const QString &key, size_t keyHash, const QString &value, int firstRole,
                      int lastRole, Handed handed = Handed::Now);
    void indexIcons();
    // Hands the values the icons were last given, in the order they came, to the icons made
    // anew: no read brings back a pushed value before the gateway pushes the next.
    void offerShownValues();

    // An icon's status key in a role (PhotoStatusKey::anyRole for every role).
    struct IconEntry
    {
        qsizetype order; // the icon's place in icons
        TorvixPhotoIcon *icon;
        int role;
        bool operator==(const IconEntry &) const = default;
    };

    StatusIndex m_bindings; // the page tree's bindings by the key they follow
    bool m_bindingsIndexed = false;
    KeyedReceivers<IconEntry> m_iconKeys; // the icons by the keys they act on
    bool m_iconKeysStale = true;

    // The last value handed to the icons for a key in a role, and when it came.
    struct ShownValue
    {
        QString value;
        quint64 arrival = 0;
    };
    QHash<std::pair<QString, int>, ShownValue> m_shownValues;
    quint64 m_arrivals = 0;
};
