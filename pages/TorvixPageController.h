#pragma once

#include "pages/TorvixPageHeader.h"
#include "widgets/IorvixPage.h"
#include "widgets/RowKinds.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class DockLayout;
class IStatusIconHeader;
class TorvixPageComponent;
class TorvixPages;

// One page on screen: the page header on top and the page view below it. It picks the view
// by the page's kind, colours it, and passes the page stack's calls on to it through
// IorvixPage.
class TorvixPageController : public QWidget, public IPageHeaderOwner
{
    Q_OBJECT
public:
    TorvixPageController(TorvixPages *owner, TorvixPageComponent *page);
    ~TorvixPageController() override;

    // The page is in full view and its header's back button ends the full view.
    bool hasFullScreenEndButton = false;
    TorvixPageHeader *pageHeader = nullptr; // owned
    QWidget *pageView = nullptr;            // owned
    QPointer<TorvixPages> xOwner;
    const RowKinds rowKinds; // its stack's
    QPointer<TorvixPageComponent> pc;
    // Set by the page stack while this page slides.
    bool animating = false;

    IorvixPage *getPageIntf() const;

    void processStatusData(const QString &text);
    void iconsVisibilityUpdate();
    void GoneToPage(TorvixPageComponent *page);
    void willShow();
    void willHide();
    void didShow();
    void HideWebsites();
    void ShowWebsites();
    void pauseDemoVideo();
    void showDemoVideo();
    void removeAllSenders();
    void doLayout(QObject *sender);
    void DoRealign(QObject *sender);
    // A layout with full repaint, while shown.
    void doLayoutE();
    // Joins the open status batch, or sends its own.
    void RefreshValues();
    void RefreshImages();

    void setBackButton(const QString &title);
    // The header's back button: ends the full view, else goes back in the stack.
    void back() override;
    void gotoPage(TorvixPageComponent *page);
    // Opens the page a row leads to: a "page" row's own node, a "subpage" row's page by its
    // number (from the layout's root); nothing when there is none.
    void gotoRowPage(TorvixPageComponent *row);
    // Asks through the dialog hooks; answered runs only while context exists.
    void Confirm(const QObject *context, const QString &question,
                 std::function<void(bool)> answered);
    IStatusIconHeader *getStatusIconHeader() const;
    bool isVis() const;
    // The layout it belongs to builds only the rows in view for now.
    bool buildsRowsInViewFirst() const;
    void setPreferFullView(bool on);
    void CreatePageView();

private:
    void applyColors();
    template <typename F> void withView(F call) const
    {
        if (IorvixPage *view = getPageIntf())
            call(view);
    }

    DockLayout *m_dock;
};
