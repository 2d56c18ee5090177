#include "shell/TAlertLogForm.h"

#include "core/Contrast.h"
#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "core/PictureDecode.h"
#include "core/ProgramClock.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/TKanzo.h"
#include "shell/AlertLogRows.h"
#include "shell/DialogLook.h"
#include "shell/LoadFailurePanel.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr QSize designSize(420, 521);
constexpr QRect listPlace(10, 10, 400, 455);
constexpr int entryRole = Qt::UserRole;

} // namespace

TAlertLogForm::TAlertLogForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
{
    hide();
    QWidget *content = makeDialogContent(m_scrollBox, designSize);
    m_scrollBox->cancel = [this] { OKButtonClick(); }; // the log has OK alone

    m_list = new QTreeWidget(content);
    m_list->setGeometry(listPlace);
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setIconSize(QSize(24, 24));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    QFont font = m_list->font();
    font.setPixelSize(15);
    m_list->setFont(font);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        AlertsLVItemClick(m_list->indexOfTopLevelItem(item));
    });

    m_loadFailure = new LoadFailurePanel(m_list);
    asDialogPanel(m_loadFailure);
    m_loadFailure->closeButton->setObjectName(QStringLiteral("defaultButton"));
    m_loadFailure->onClose = [this] { OKButtonClick(); };

    m_snapshotPanel = new QWidget(content);
    m_snapshotPanel->setGeometry(listPlace);
    m_snapshotPanel->setAutoFillBackground(true);
    QPalette dark = m_snapshotPanel->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    m_snapshotPanel->setPalette(dark);
    m_picture = new ImageControl(m_snapshotPanel);
    m_picture->setGeometry(m_snapshotPanel->rect());
    connect(m_picture, &ImageControl::clicked, this, &TAlertLogForm::Image1Click);
    m_busy = new QProgressBar(m_snapshotPanel);
    m_busy->setRange(0, 0); // turns until a picture comes
    m_busy->setTextVisible(false);
    m_busy->setGeometry((listPlace.width() - 120) / 2, (listPlace.height() - 12) / 2, 120, 12);
    m_snapshotPanel->hide();

    m_ok = makeDialogButton(content, true);
    m_ok->setGeometry((designSize.width() - 140) / 2, 477, 140, 32);
    connect(m_ok, &QPushButton::clicked, this, &TAlertLogForm::OKButtonClick);
}

QWidget *TAlertLogForm::ScrollBox()
{
    return m_scrollBox;
}

void TAlertLogForm::FormShow()
{
    m_scrollBox->setWindowTitle(Translate(QStringLiteral("Alerts log")));
    m_ok->setText(Translate(QStringLiteral("OK")));
    applyDialogLook(m_scrollBox);
    m_list->clear();
    m_list->addTopLevelItem(new QTreeWidgetItem({Translate(QStringLiteral("Loading..."))}));
    showSnapshotPanel(false);
    m_loadFailure->clearFailure();
    const TorvixSettings *account = m_kanzo->currentAccount();
    m_kanzo->features().getAlertLog(
        {this, [this](std::vector<AlertLogItem> l) { LogLoaded(std::move(l)); }},
        account ? account->AlertSinceWhen : 0, {this, [this] { logFailed(); }});
}

void TAlertLogForm::logFailed()
{
    m_list->clear();
    m_loadFailure->showFailure(Translate(QStringLiteral("The alert log could not be loaded.")));
}

void TAlertLogForm::InitDelayed()
{
    refreshDialogLayout(m_scrollBox);
}

void TAlertLogForm::LogLoaded(std::vector<AlertLogItem> l)
{
    m_loadFailure->clearFailure();
    m_alerts = std::move(l);
    rebuildList();
}

void TAlertLogForm::rebuildList()
{
    m_list->clear();
    QFont detailFont = m_list->font();
    detailFont.setPixelSize(12);
    // The accent colour as text and mark on the list's own ground, where a light accent (a
    // light scheme's turquoise) would hardly show on white.
    const QRgb ground = m_list->palette().color(QPalette::Base).rgba();
    const QRgb accent = dialogAccentColor().rgba();
    const QColor clearInk = QColor::fromRgba(ContrastingColor(accent, ground, textContrast));
    const QIcon snapshotMark(QPixmap::fromImage(TLocalImages::imageNamedOfColor(
        QStringLiteral("IM221w"), ContrastingColor(accent, ground, largeContrast))));
    // Alerts without a snapshot keep the mark's room, so that all messages line up.
    QPixmap noMark(m_list->iconSize());
    noMark.fill(Qt::transparent);
    for (const AlertLogRow &row : alertLogRows(m_alerts)) {
        const bool clear = row.tag == clearLogTag;
        auto *item = new QTreeWidgetItem({clear ? Translate(row.text) : row.text, row.detail});
        item->setData(0, entryRole, row.entry);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setForeground(1, m_list->palette().brush(QPalette::PlaceholderText));
        item->setFont(1, detailFont);
        item->setToolTip(0, item->text(0));
        if (clear)
            item->setForeground(0, clearInk);
        else
            item->setIcon(0, row.hasSnapshot ? snapshotMark : QIcon(noMark));
        m_list->addTopLevelItem(item);
    }
}

void TAlertLogForm::AlertsLVItemClick(int row)
{
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    if (!item)
        return;
    const QVariant entry = item->data(0, entryRole);
    if (!entry.isValid())
        return; // the "Loading..." row
    if (entry.toInt() == -1) {
        if (TorvixSettings *account = m_kanzo->currentAccount())
            account->AlertSinceWhen = programClock().now().toSecsSinceEpoch();
        m_alerts.clear();
        while (m_list->topLevelItemCount() > 1)
            delete m_list->takeTopLevelItem(1);
        return;
    }
    if (entry.toInt() < 0 || entry.toInt() >= int(m_alerts.size()))
        return;
    const AlertLogItem &alert = m_alerts[std::size_t(entry.toInt())];
    if (alert.snapshot <= 0)
        return;
    m_picture->setBitmap({});
    showSnapshotPanel(true);
    m_busy->show();
    m_saveid = alert.snapshot;
    const int snapid = alert.snapshot;
    m_kanzo->getSnapShot(snapid, alert.snapdevice, alert.snapac,
                         {this, [this, snapid](std::optional<QByteArray> data) {
                              if (data)
                                  snapshotsucces(snapid, *data);
                              else
                                  snapshotfailed(snapid);
                          }});
}

void TAlertLogForm::SnapShotLoad(int nid, const QImage &bmp)
{
    if (nid != m_saveid)
        return;
    m_busy->hide();
    // No picture (it failed, or did not decode within its limit): the failure mark.
    m_picture->setBitmap(bmp.isNull() ? TLocalImages::getResourceImage(QStringLiteral("IM411"))
                                      : bmp);
}

void TAlertLogForm::snapshotsucces(int snapid, const QByteArray &data)
{
    SnapShotLoad(snapid, decodePicture(data, OrvixConfig::get().snapshotLimitMB));
}

void TAlertLogForm::snapshotfailed(int snapid)
{
    SnapShotLoad(snapid, {});
}

void TAlertLogForm::Image1Click()
{
    showSnapshotPanel(false);
}

void TAlertLogForm::showSnapshotPanel(bool show)
{
    m_snapshotPanel->setVisible(show);
    if (show)
        m_snapshotPanel->raise();
}

void TAlertLogForm::OKButtonClick()
{
    if (onDone)
        onDone();
}
