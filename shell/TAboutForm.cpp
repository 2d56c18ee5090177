/*
 * Builds the about box once and refreshes it at each showing. The constructor creates the widgets
 * and gives them a first layout; showEvent then fits the width to the owner, centres the box,
 * applies the look and fills in picture and texts, so that language, version and year are those of
 * the moment. The two free functions make the text lines from the values passed to them.
 */
#include "shell/TAboutForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/ProgramClock.h"
#include "shell/DialogLook.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <algorithm>

namespace {

constexpr int windowWidth = 423;
constexpr int windowHeight = 255;

} // namespace

QString aboutVersionLine(const QStringList &versionTexts)
{
    // Four parts such as 3, 1, 4 and 159 give "3.1.4". A shorter list is joined as it is, since
    // mid takes no more than there is.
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
    placeFor(windowWidth);
    for (QLabel *label : {m_version, m_maker})
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_ok->setText(QStringLiteral("OK"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Heights and tops are fixed and only the widths follow. At 423 the labels are 407 wide and the
// button starts at (423 - 187) / 2 = 118.
void TAboutForm::placeFor(int width)
{
    setFixedSize(width, windowHeight);
    m_picture->setGeometry(0, 10, width, 145);
    m_version->setGeometry(8, 168, width - 16, 17);
    m_maker->setGeometry(8, 192, width - 16, 17);
    m_ok->setGeometry((width - 187) / 2, 222, 187, 26);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // No wider than the main window it opens over, and centred on it.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // An owner 400 wide gives min(423, 384) = 384, which leaves 8 free on either side. The size
    // has to be settled before the box is centred.
    placeFor(owner ? std::min(windowWidth, owner->width() - 16) : windowWidth);
    UpdateFormPosition();
    // Comes before the colours below, because they are appended to the style sheet in force at
    // that point.
    applyDialogLook(this);
    // The product picture is drawn white: the box is dark.
    setStyleSheet(styleSheet() +
                  QStringLiteral("#aboutPanel { background: #2b3038; border: 1px solid #50565f; }"
                                 "QLabel { color: white; }"));
    m_picture->setBitmap(TLocalImages::getResourceImage(QStringLiteral("startuplogo")));
    m_version->setText(aboutVersionLine(baseState().versionTexts));
    m_maker->setText(aboutMakerLine(programClock().now().date().year()));
    m_ok->setText(Translate(QStringLiteral("OK")));
    QDialog::showEvent(event);
}

void TAboutForm::UpdateFormPosition()
{
    centreOnOwner(this);
}
