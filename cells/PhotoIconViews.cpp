/*
 * Lets a floor-plan icon host a whole view widget instead of a picture or text. A Make function
 * either wraps the node's view or gives nullptr, and the wrapper's constructor creates the widget
 * with the icon as its Qt parent and fills it from the node. After that, look() tells the ground
 * and design size wanted, layOut() fits the widget to the place on the plan, and the wrappers of
 * views that show gateway data pass it on through takeData(). Sizes on the plan are the design
 * size times a ratio taken from the place's width.
 */
#include "cells/PhotoIconViews.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/IKanzo.h"
#include "model/ThemeChoice.h"
#include "model/TorvixPageComponent.h"
#include "views/TBrowserFrame.h"
#include "views/TCameraFrame.h"
#include "views/TChartView.h"
#include "views/TWeatherView.h"
#include "views/TorvixSEMOverview.h"
#include "views/TorvixSonosCompact.h"
#include "widgets/PhotoIconValues.h"

#include <QLabel>
#include <QPointer>

namespace {

// The drawn size and the scale in layOut() both come from this size, so a change here moves them
// together.
constexpr QSizeF overviewDesignSize(380, 240);
constexpr qreal overviewMargin = 10;
// An overview without its plate keeps the default icon blue.
constexpr ArgbColor plainOverviewColor = 0xFF00AFED;
constexpr QSizeF compactPlayerDesignSize(280, 130);
// A forecast is this wide on a plan 1000 pixels wide, and as high as in a row.
constexpr qreal weatherDesignWidth = 350;

// A view widget of class View that the icon owns as its child; gone with the icon.
template <class View> class HostedView : public IPhotoIconView
{
public:
    // The view must already have the icon as its parent: this class keeps a pointer and deletes
    // nothing.
    explicit HostedView(View *view)
        : m_view(view)
    {}
    // Gives null once Qt has deleted the widget along with the icon.
    QWidget *widget() const override { return m_view; }

protected:
    // A QPointer turns null when the widget is destroyed, which the destructor of WebView relies
    // on.
    QPointer<View> m_view;
};

class EnergyOverviewView : public HostedView<TorvixSEMOverview>
{
public:
    explicit EnergyOverviewView(const PhotoViewContext &context)
        : HostedView(new TorvixSEMOverview(context.node, context.icon))
        , m_plate(context.plate)
    {
        // The options go in first, then the colour, which layOut() sets again later.
        m_view->setExtra(context.node->extra);
        showColor(context.iconColor);
    }
    PhotoViewLook look() const override
    {
        return {PhotoViewGround::Plate, overviewDesignSize, true};
    }
    void layOut(const PhotoViewPlace &place) override
    {
        // The overview is painted at its design size and scaled with the plan, margin and all.
        const qreal scale = place.area.width() / overviewDesignSize.width();
        // On an area 190 wide the scale is 0.5 and the margin 5, so the widget is 180 wide: half
        // of the drawn width of 360 set below (380 less 10 on each side).
        const int margin = qRound(overviewMargin * scale);
        m_view->setGeometry(place.area.adjusted(margin, margin, -margin, -margin));
        m_view->setDrawnSize(overviewDesignSize - QSizeF(2, 2) * overviewMargin);
        // The place brings its own icon colour, so each layout colours the view again instead of
        // keeping the constructor's colour.
        showColor(place.iconColor);
    }
    void takeData(const QString &data) override { m_view->setValue(data); }

private:
    // Without a plate the given colour is ignored. The constructor can call this because m_plate
    // is set in the initialiser list, before its body runs.
    void showColor(ArgbColor iconColor)
    {
        m_view->fgColor = m_plate ? iconColor : plainOverviewColor;
        m_view->updateViewColors();
    }

    bool m_plate;
};

class CompactPlayerView : public HostedView<TorvixSonosCompact>
{
public:
    explicit CompactPlayerView(const PhotoViewContext &context)
        : HostedView(new TorvixSonosCompact(context.node, context.icon))
    {
        m_view->setFGColor(context.textColor);
    }
    PhotoViewLook look() const override
    {
        return {PhotoViewGround::Plate, compactPlayerDesignSize, true};
    }
    void layOut(const PhotoViewPlace &place) override
    {
        m_view->setGeometry(place.area);
        // The ratio follows the width alone: a place 140 wide gives 0.5.
        m_view->setLayoutRatio(place.area.width() / compactPlayerDesignSize.width());
        m_view->setFGColor(place.textColor);
    }
    void takeData(const QString &data) override { m_view->setValue(data); }
    // No command of this control waits for the gateway: nothing is held back.
    void takeKeptData(const QString &data) override
    {
        // The hold must go before the value is set, so that setValue() meets a state that holds
        // nothing back.
        m_view->state().releaseHold();
        m_view->setValue(data);
    }
};

class WeatherView : public HostedView<TWeatherView>
{
public:
    // The height is worked out last, since it reads the options after setExtra() has taken the
    // node's.
    explicit WeatherView(const PhotoViewContext &context)
        : HostedView(new TWeatherView(context.icon))
    {
        const TorvixPageComponent &node = *context.node;
        m_view->shortTextLabel->setText(node.Name);
        m_view->fgColor = context.pageTextColor;
        m_view->setExtra(node.extraraw);
        m_view->setValue(node.currentSValue());
        // As high as the forecast's rows in a list.
        const WeatherOptions &o = m_view->options;
        // Gives one to three rows: wtype 2 with iwf 1 makes 3, which at a UI scale of 1 is 240
        // high in design one and 180 otherwise.
        const int rows = (o.wtype >= 2 ? 2 : 1) + (o.iwf > 0 ? 1 : 0);
        m_height = getUiScale() * (getDesign() == 1 ? 80 : 60) * rows;
    }
    PhotoViewLook look() const override
    {
        return {PhotoViewGround::Plate, QSizeF(weatherDesignWidth, m_height), false};
    }
    void layOut(const PhotoViewPlace &place) override
    {
        m_view->setGeometry(place.area);
        m_view->setLayoutRatio(place.area.width() / weatherDesignWidth);
        // In design one the text colour from the constructor stays; otherwise it follows the
        // place, and the data is shown again in the new colour before the final Layout().
        if (getDesign() != 1) {
            m_view->fgColor = place.pageTextColor;
            m_view->updateViewData();
        }
        m_view->Layout();
    }
    void takeData(const QString &data) override { m_view->setValue(data); }
    bool dataDue() const override { return m_view->valueDue(); }

private:
    // Set once in the constructor; look() reports it as the design height.
    qreal m_height = 0;
};

class CameraView : public HostedView<TCameraFrame>
{
public:
    explicit CameraView(const PhotoViewContext &context)
        : HostedView(new TCameraFrame(context.icon))
    {
        m_view->setExtra(context.node->extra);
        // Connects after the options are in, as a camera row does.
        m_view->Connect();
    }
    // The empty braces leave each field of the look at its default.
    PhotoViewLook look() const override { return {}; }
    void layOut(const PhotoViewPlace &place) override
    {
        m_view->setGeometry(place.area);
        m_view->doLayout();
    }
    void willHide() override { m_view->willHide(); }
    void didShow() override { m_view->didShow(); }
    void pauseDemoVideo() override { m_view->pauseDemoVideo(); }
    void showDemoVideo() override { m_view->showDemoVideo(); }
};

class ChartView : public HostedView<TChartView>
{
public:
    // Title, flags, options and colour are all set before the chart is styled and its data asked
    // for, so both steps work with the node's settings.
    explicit ChartView(const PhotoViewContext &context)
        : HostedView(new TChartView(context.icon, StrToIntSafe(context.node->value, 0)))
    {
        m_view->title = context.node->Name;
        m_view->showTopRowInCell = false;
        m_view->titleInDesignOne = true;
        m_view->setExtra(context.node->extra);
        m_view->fgColor = context.optionTextColor;
        m_view->styleChart();
        m_view->updateData();
    }
    PhotoViewLook look() const override { return {PhotoViewGround::Card}; }
    void layOut(const PhotoViewPlace &place) override
    {
        m_view->setContentScale(place.shrink);
        // The look asks for a card, so the chart takes the place's card area, not the whole area.
        m_view->setGeometry(place.onCard);
        m_view->doLayout();
    }
};

class WebView : public HostedView<TBrowserFrame>
{
public:
    explicit WebView(const PhotoViewContext &context)
        : HostedView(new TBrowserFrame(context.icon))
    {
        const TorvixPageComponent &node = *context.node;
        // The home network's address over the local route, the outside one otherwise.
        const IKanzo *kanzo = Kanzo();
        // With no gateway object the route counts as local.
        m_view->FHomepage = photoWebAddress(node.getExtraValue(QStringLiteral("url"), true),
                                            GetOptionValue(node.extra, QStringLiteral("urlex")),
                                            !kanzo || kanzo->onLocalRoute());
        // As in a row: without an address there is no page to start the engine for, and the
        // frame says so.
        if (m_view->FHomepage.isEmpty())
            m_view->showNoPage(node.Name);
        else
            m_view->CreateBrowser();
    }
    // The page stops loading before the frame goes with the icon.
    ~WebView() override
    {
        // The widget may already be gone if the icon deleted its children first, so the pointer is
        // tested.
        if (m_view)
            m_view->StopBtnClick();
    }
    PhotoViewLook look() const override { return {PhotoViewGround::Card}; }
    void layOut(const PhotoViewPlace &place) override
    {
        m_view->setZoom(place.shrink);
        m_view->setGeometry(place.onCard);
    }
    void willHide() override
    {
        // Loading stops as well as the display; in this class the frame comes back through
        // setWebShown(true).
        m_view->StopBtnClick();
        m_view->hide();
    }
    void setWebShown(bool shown) override { m_view->setVisible(shown); }
};

} // namespace

std::unique_ptr<IPhotoIconView> MakeEnergyOverviewView(const PhotoViewContext &context)
{
    // An element with an id of its own hosts no view here; its icon uses the other entries of its
    // kind.
    if (statusGroupId(*context.node) != 0)
        return nullptr;
    return std::make_unique<EnergyOverviewView>(context);
}

std::unique_ptr<IPhotoIconView> MakeCompactPlayerView(const PhotoViewContext &context)
{
    if (!context.node->extra.contains(QLatin1String("compactplayer=1")))
        return nullptr;
    return std::make_unique<CompactPlayerView>(context);
}

std::unique_ptr<IPhotoIconView> MakeWeatherView(const PhotoViewContext &context)
{
    return std::make_unique<WeatherView>(context);
}

std::unique_ptr<IPhotoIconView> MakeCameraView(const PhotoViewContext &context)
{
    return std::make_unique<CameraView>(context);
}

std::unique_ptr<IPhotoIconView> MakeChartView(const PhotoViewContext &context)
{
    return std::make_unique<ChartView>(context);
}

std::unique_ptr<IPhotoIconView> MakeWebView(const PhotoViewContext &context)
{
    return std::make_unique<WebView>(context);
}
