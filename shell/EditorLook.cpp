/*
 * Builds the palette of the two editors and makes the widgets they consist of. editorColours
 * starts from the classic colours, replaces the whole set under design 1, then passes each text
 * colour through ReadableTextColor with its own ground. The result is a copy, so a change of
 * design shows only after a new call.
 */
#include "shell/EditorLook.h"

#include "core/Contrast.h"
#include "shell/DialogLook.h"
#include "widgets/oDesign.h"

#include <QPushButton>
#include <QWidget>

namespace {

constexpr QRgb classicPanel = 0xff3a3a3a;
constexpr QRgb classicList = 0xff2b2b2b;
constexpr QRgb classicButton = 0xff555555;
constexpr QRgb classicSelected = 0xff3d6fb4;

} // namespace

EditorColours editorColours()
{
    // The values follow the member order of EditorColours, here and in the assignment below; a
    // member moved there must move here too.
    EditorColours c{classicPanel, classicList,     0xffffffff, classicButton,
                    0xffffffff,   classicSelected, 0xffffffff, 0xffffffff,
                    0xff000000,   0xffffffff,      0xff000000};
    if (getDesign() == 1) {
        c = {getThemePageBGColor(),   getCellBGColor(),      getTextColor(),
             getButtonBGColor(),      getButtonFGColor(),    getHighlightBGColor(),
             getHighlightTextColor(), getThemePageBGColor(), getTextColor(),
             getCellBGColor(),        getTextColor()};
    }
    // Each text stands out from what it is written on.
    c.text = ReadableTextColor(c.text, c.card);
    c.buttonText = ReadableTextColor(c.buttonText, c.buttonBack);
    c.selectedText = ReadableTextColor(c.selectedText, c.selected);
    c.fieldText = ReadableTextColor(c.fieldText, c.field);
    c.listText = ReadableTextColor(c.listText, c.list);
    return c;
}

QString editorButtonBorder(const EditorColours &c)
{
    return getDesign() == 1 ? buttonBorder(c.buttonBack, c.card, c.back) : QStringLiteral("none");
}

QString cssColour(QRgb argb)
{
    // The alpha comes first: 0xff3a3a3a gives "#ff3a3a3a".
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

QWidget *editorPanel(QWidget *parent, const QRect &place, const char *name)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    p->setAttribute(Qt::WA_StyledBackground);
    p->setGeometry(place);
    return p;
}

QPushButton *editorButton(QWidget *parent, const QRect &place)
{
    auto *b = new QPushButton(parent);
    b->setGeometry(place);
    // A text field being edited keeps the keyboard when the button is pressed.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
