#include "shell/TAboutForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "pages/ImageControl.h"
#include "pages/TLocalImages.h"
#include "shell/DialogLook.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>

namespace {

constexpr int windowWidth = 423;
constexpr int windowHeight = 255;

} // namespace

QString aboutVersionLine(const QStringList &versionTexts)
{
    return Translate(QStringLiteral("orvix application for Linux (%1) version "))
               .arg(QSysInfo::currentCpuArchitecture()) +
           versionTexts.mid(0, 3).join(QLatin1Char('.'));
}

QString aboutMakerLine(int year)
{
    return QStringLiteral("\u00A9 %1 %2").arg(year).arg(QStringLiteral(ORVIX_MAKER));
}

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_picture(new ImageControl(this))
    , m_version(new QLabel(this))
    , m_maker(new QLabel(this))
    , m_ok(makeDialogButton(this, true))
{
    setObjectName(QStringLiteral("aboutPanel"));
    setFixedSize(windowWidth, windowHeight);
    m_picture->setGeometry(0, 10, windowWidth, 145);
    m_version->setGeometry(24, 168, 377, 17);
    m_maker->setGeometry(24, 192, 377, 17);
    for (QLabel *label : {m_version, m_maker})
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_ok->setGeometry(120, 222, 187, 26);
    m_ok->setText(QStringLiteral("OK"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    setFixedSize(windowWidth, windowHeight);
    UpdateFormPosition();
    applyDialogLook(this);
    // The product picture is drawn white: the box is dark.
    setStyleSheet(styleSheet() +
                  QStringLiteral("#aboutPanel { background: #2b3038; border: 1px solid #50565f; }"
                                 "QLabel { color: white; }"));
    m_picture->setBitmap(TLocalImages::getResourceImage(QStringLiteral("startuplogo")));
    m_version->setText(aboutVersionLine(baseState().versionTexts));
    m_maker->setText(aboutMakerLine(QDate::currentDate().year()));
    m_ok->setText(Translate(QStringLiteral("OK")));
    QDialog::showEvent(event);
}

void TAboutForm::UpdateFormPosition()
{
    const QScreen *shown = parentWidget() ? parentWidget()->screen() : screen();
    if (shown)
        move(shown->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}
