/*
 * Shows the introduction on one card that is filled anew for each page. The constructor builds the
 * widgets once at fixed places; setToPage then takes the texts, colours, picture and dots of a
 * page from introPage and puts them on the card. FormShow finds out whether the program has been
 * set up and starts at page 1, and that answer holds for the whole run through the pages. The
 * button steps forward and, on the last page, closes the overlay and may call onIntroDone.
 */
#include "shell/TIntroForm.h"

#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "shell/DialogLook.h"
#include "shell/IntroPages.h"
#include "widgets/BuiltinFonts.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr QSize cardSize(300, 500);
constexpr int side = 30;
constexpr int dotSize = 12;

// Writes a colour for a style sheet, with alpha from 0 to 255: 0xff2dbecd becomes
// rgba(45,190,205,255).
QString colorText(QRgb color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(qRed(color))
        .arg(qGreen(color))
        .arg(qBlue(color))
        .arg(qAlpha(color));
}

// The text of a key as a sentence: its keys begin in lower case, which the translation
// routine would carry over to the text.
QString sentence(const QString &key)
{
    // An empty key is returned as it is, since front() needs at least one character. A key
    // "introText" is looked up as "IntroText".
    return key.isEmpty() ? key : Translate(key.front().toUpper() + key.mid(1));
}

QFont displayFont(int pixelSize, bool semibold)
{
    QFont font(BuiltinFonts::displayFamily());
    // Pixels, not points: the card is laid out in fixed pixels, and the text has to keep its
    // proportion to it.
    font.setPixelSize(pixelSize);
    font.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    return font;
}

QLabel *makeText(QWidget *parent, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

TIntroForm::TIntroForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
{
    hide();
    m_card = makeDialogContent(m_scrollBox, cardSize);
    // The name lets the style sheet in setToPage select the card alone; a rule without it would
    // reach the labels and dots on the card too.
    m_card->setObjectName(QStringLiteral("introCard"));
    // Makes the widget paint the background its style sheet gives.
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_scrollBox->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    // 300 less a margin of 30 on both sides: 240 pixels for title, picture and text.
    const int inner = cardSize.width() - 2 * side;
    m_title = makeText(m_card, displayFont(20, true));
    m_title->setGeometry(side, 20, inner, 60);
    m_picture = new ImageControl(m_card);
    m_picture->setGeometry(side, 90, inner, 240);
    m_body = makeText(m_card, displayFont(14, false));
    m_body->setGeometry(side, 340, inner, 60);
    m_button = new QPushButton(m_card);
    m_button->setObjectName(QStringLiteral("introButton"));
    m_button->setFont(displayFont(14, true));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setGeometry(50, 410, 200, 40);
    auto *shadow = new QGraphicsDropShadowEffect(m_button);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(4);
    shadow->setColor(QColor(0, 0, 0, 128));
    m_button->setGraphicsEffect(shadow);
    connect(m_button, &QPushButton::clicked, this, &TIntroForm::buttonTextClick);
    // m_dots has room for four, so introPageCount must not exceed that. The dots start at 122,
    // 140, 158 and 176, 6 pixels apart.
    for (int dot = 0; dot < introPageCount; ++dot) {
        auto *circle = new QWidget(m_card);
        circle->setAttribute(Qt::WA_StyledBackground);
        circle->setGeometry(122 + dot * (dotSize + 6), cardSize.height() - 15 - 30 + 9, dotSize,
                            dotSize);
        m_dots[std::size_t(dot)] = circle;
    }
}

// The text above the button: a language that needs more lines than the design's three takes
// them from the picture above it, so no line is cut.
void TIntroForm::placeBody()
{
    constexpr int pictureTop = 90;
    constexpr int bodyBottom = 400;
    constexpr int designBodyHeight = 60;
    constexpr int mostBodyHeight = 140;
    const int inner = cardSize.width() - 2 * side;
    // The text keeps its bottom at 400 and grows upwards. A text needing 100 pixels starts at 300
    // and leaves the picture 400 - 100 - 10 - 90 = 200; at the limit of 140 the picture still has
    // 160.
    const int height = std::clamp(m_body->heightForWidth(inner), designBodyHeight, mostBodyHeight);
    m_body->setGeometry(side, bodyBottom - height, inner, height);
    m_picture->setGeometry(side, pictureTop, inner, bodyBottom - height - 10 - pictureTop);
}

QWidget *TIntroForm::ScrollBox() const
{
    return m_scrollBox;
}

void TIntroForm::FormShow()
{
    // Only the first account is looked at, along with the number of accounts.
    m_hasbeensetup = introHasBeenSetUp(m_kanzo->accountCount(), m_kanzo->account(0));
    setToPage(1);
}

void TIntroForm::setToPage(int page)
{
    const IntroPage shown = introPage(page, m_hasbeensetup);
    m_currentpage = page;
    m_card->setStyleSheet(QStringLiteral("#introCard { background: %1; border-radius: 14px; }")
                              .arg(colorText(shown.coloured ? 0xff2dbecd : 0xffffffff)));
    m_title->setText(sentence(shown.titleKey));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colorText(shown.titleColor)));
    m_body->setText(sentence(shown.bodyKey));
    m_body->setStyleSheet(QStringLiteral("color: %1;").arg(colorText(shown.bodyColor)));
    // Must follow the new text, because the height is measured from it.
    placeBody();
    m_picture->setBitmap(TLocalImages::getResourceImage(shown.picture));
    m_button->setText(sentence(shown.buttonKey).toUpper());
    m_button->setStyleSheet(
        QStringLiteral("#introButton { background: %1; color: %2; border: none; "
                       "border-radius: 11px; }")
            .arg(colorText(shown.buttonFill), colorText(shown.buttonText)));
    // Half the dot's size as radius, 6 of 12, turns the square into a circle.
    for (int dot = 0; dot < introPageCount; ++dot)
        m_dots[std::size_t(dot)]->setStyleSheet(
            QStringLiteral("background: %1; border-radius: %2px;")
                .arg(colorText(shown.dots[std::size_t(dot)]))
                .arg(dotSize / 2));
}

void TIntroForm::buttonTextClick()
{
    if (m_currentpage < introPageCount) {
        setToPage(m_currentpage + 1);
        return;
    }
    // The overlay goes first, so a dialog that onIntroDone opens does not meet the introduction
    // still showing. The hook is tested because the main window empties the hooks when it goes.
    if (dialogHooks().closeOverlayWindow)
        dialogHooks().closeOverlayWindow(m_scrollBox);
    if (m_hasbeensetup && onIntroDone)
        onIntroDone();
}
