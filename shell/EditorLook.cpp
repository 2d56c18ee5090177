#include "shell/EditorLook.h"

#include "pages/oDesign.h"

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
    if (getDesign() == 1) {
        return {getThemePageBGColor(), getCellBGColor(),        getTextColor(),
                getButtonBGColor(),    getButtonFGColor(),      getHighlightBGColor(),
                getHighlightTextColor()};
    }
    return {classicPanel, classicList, 0xffffffff, classicButton, 0xffffffff, classicSelected,
            0xffffffff};
}

QString cssColour(QRgb argb)
{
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
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
