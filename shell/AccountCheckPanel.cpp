/*
 * Builds the panel shown over the settings dialog during an account check and fills in what its
 * caller reports. The constructor lays everything out once and leaves the panel hidden; start()
 * clears it and shows it, and showResults() then replaces all the changing parts together. The
 * panel decides nothing about the check itself. The activity mark animates itself for as long as
 * it is visible.
 */
#include "shell/AccountCheckPanel.h"

#include "core/Localisation.h"
#include "shell/DialogLook.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A ring of dots whose bright dot goes round while something is under way.
class ActivityMark : public QWidget
{
public:
    explicit ActivityMark(QWidget *parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        setFixedSize(41, 37);
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % dots;
            update();
        });
    }

protected:
    // The timer follows visibility, so hiding the mark or the whole panel stops it. m_step is
    // kept, and the ring goes on from where it stood.
    void showEvent(QShowEvent *) override { m_timer->start(); }
    void hideEvent(QHideEvent *) override { m_timer->stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const QColor colour = palette().color(QPalette::WindowText);
        for (int i = 0; i < dots; ++i) {
            QColor dot = colour;
            // Opacity climbs from 0.2 at dot m_step to 1.0 at the dot before it. With m_step 3,
            // dot 3 gets 0.2 and dot 2 gets 0.2 + 0.8 * 9 / 9 = 1.0. Adding dots keeps the
            // remainder from going negative when i is below m_step.
            dot.setAlphaF(0.2 + 0.8 * ((i - m_step + dots) % dots) / double(dots - 1));
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QPointF(0, -13), 3, 3);
            // Each dot is drawn at the same place above the centre; turning the painter by 36
            // degrees spreads them round the ring.
            painter.rotate(360.0 / dots);
        }
    }

private:
    static constexpr int dots = 10;
    QTimer *m_timer;
    int m_step = 0;
};

} // namespace

// Panel4 has to stay the first member declared: members are initialised in declaration order, and
// the others take it as their parent.
AccountCheckPanel::AccountCheckPanel(QWidget *dialog)
    : DimmedOverlay(dialog, asDialogPanel(new QFrame))
    , Panel4(windowPanel())
    , Label12(new QLabel(Panel4))
    , Label11(new QLabel(Panel4))
    , Label13(new QLabel(Panel4))
    , Label14(new QLabel(Panel4))
    , Label15(new QLabel(Panel4))
    , Label16(new QLabel(Panel4))
    , Label17(new QLabel(Panel4))
    , Accountchecking(new ActivityMark(Panel4))
    , Button2(new QPushButton(Panel4))
{
    Panel4->setFixedWidth(292);
    QFont heading = Label12->font();
    heading.setPointSize(14);
    Label12->setFont(heading);
    Label12->setAlignment(Qt::AlignCenter);
    auto *lines = new QGridLayout;
    lines->setColumnStretch(0, 1);
    const QList<std::pair<QLabel *, QLabel *>> rows{
        {Label11, Label15}, {Label13, Label16}, {Label14, Label17}};
    for (int row = 0; row < rows.size(); ++row) {
        lines->addWidget(rows[row].first, row, 0);
        lines->addWidget(rows[row].second, row, 1);
        // Keeps the result column open while its labels are still empty.
        rows[row].second->setMinimumWidth(73);
    }
    auto *layout = new QVBoxLayout(Panel4);
    layout->setContentsMargins(16, 10, 16, 12);
    layout->addWidget(Label12);
    layout->addLayout(lines);
    layout->addWidget(Accountchecking, 0, Qt::AlignHCenter);
    layout->addWidget(Button2, 0, Qt::AlignHCenter);
    Button2->setMinimumWidth(105);
    QSizePolicy keepPlace = Accountchecking->sizePolicy();
    // Without this the layout would close the gap when the mark is hidden, and the button would
    // jump up as the check ends.
    keepPlace.setRetainSizeWhenHidden(true);
    Accountchecking->setSizePolicy(keepPlace);
    initLanguage();
    hide();
}

// Sets only the fixed texts. The results and the button get theirs in showResults(), so they keep
// their wording until its next call.
void AccountCheckPanel::initLanguage()
{
    Label11->setText(Translate(QStringLiteral("Credentials")));
    Label12->setText(Translate(QStringLiteral("Checking settings ...")));
    Label13->setText(Translate(QStringLiteral("Local host")));
    Label14->setText(Translate(QStringLiteral("Remote host")));
}

void AccountCheckPanel::start()
{
    applyDialogLook(Panel4);
    // Runs before the panel is shown, so that results of an earlier round do not appear.
    showResults({}, {}, {}, false, true);
    showOverDialog();
}

void AccountCheckPanel::showResults(const QString &credentials, const QString &localHost,
                                    const QString &remoteHost, bool buttonReadsOk, bool busy)
{
    // An empty result clears its line without a lookup in Translate().
    Label15->setText(credentials.isEmpty() ? QString() : Translate(credentials));
    Label16->setText(localHost.isEmpty() ? QString() : Translate(localHost));
    Label17->setText(remoteHost.isEmpty() ? QString() : Translate(remoteHost));
    Button2->setText(Translate(buttonReadsOk ? QStringLiteral("OK") : QStringLiteral("Cancel")));
    Accountchecking->setVisible(busy);
}
