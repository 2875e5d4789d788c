#include "window/MainWindowUiSideBar.h"

#include "controls/HButton.h"
#include "window/PanelsCommon.h"

namespace MainWindowUi {

namespace {

using Panels::twips;

struct GroupButton {
    int index;
    const char* caption;
    int top;  // twips
    const char* icon;
};

struct Group {
    const char* title;
    int headerTops[3];  // twips, in the order General, Configuration, Popup Blocker Settings
    GroupButton buttons[4];
};

// Each group shows all three header bars: those of the groups above it at the top, those below
// it at the foot, so that the three groups look like one bar that folds.
const Group kGroups[3] = {
    {"General",
     {0, 4950, 5340},
     {{10, " Clean Now", 420, "clean"},
      {11, " Secure Delete", 1200, "shred"},
      {14, " Set Home Page", 1980, "home"},
      {15, " Search & Delete Files", 2820, "search"}}},
    {"Configuration",
     {0, 390, 5340},
     {{6, " Surfing Files", 930, "surfing"},
      {7, " Windows Files", 1710, "windows"},
      {8, " Media Player & Kazaa", 2490, "media"},
      {2, " Password", 3300, "password"}}},
    {"Popup Blocker Settings",
     {0, 390, 780},
     {{3, "White List URLs", 1230, "whitelist"},
      {4, "Black List URLs", 2040, "blacklist"},
      {5, "Configure", 2850, "configure"},
      {0, "Add URLs", 3720, "addurl"}}},
};

const char* const kHeaderNames[3] = {"OBarGeneral", "OBarConfig", "OBarHelp"};

const QRect kSideBar(twips(30), twips(30), twips(2385), twips(5775));
const QSize kHeaderSize(twips(2325), twips(375));
const QSize kButtonSize(twips(2175), twips(735));
constexpr int kIconSize = 24;

void paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void addHeaderBar(QWidget* group, int groupIndex, int header, int top) {
    auto* bar = new HButton(group);
    bar->setObjectName(
        QStringLiteral("%1(%2)").arg(QLatin1String(kHeaderNames[header])).arg(groupIndex));
    bar->setCaption(QString::fromLatin1(kGroups[header].title));
    bar->setGeometry((kSideBar.width() - kHeaderSize.width()) / 2, twips(top), kHeaderSize.width(),
                     kHeaderSize.height());
    bar->setBackColor(QColor(0xC9, 0xD5, 0xE2));
    // The bars look like one raised bar that folds; they never lose their border.
    bar->setHoverBorder(false);
}

void addGroupButton(QWidget* group, const GroupButton& item) {
    auto* button = new HButton(group);
    button->setObjectName(QStringLiteral("OBarButtons(%1)").arg(item.index));
    button->setCaption(QString::fromLatin1(item.caption));
    button->setGeometry((kSideBar.width() - kButtonSize.width()) / 2, twips(item.top),
                        kButtonSize.width(), kButtonSize.height());
    button->setTextPosition(HButton::PictureAbove);
    button->setBackColor(Panels::kPanelGrey);
    button->setPicture(
        Panels::svgPixmap(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(item.icon)),
                          QSize(kIconSize, kIconSize), group));
}

}  // namespace

void addSideBar(QWidget* host) {
    for (int g = 0; g < 3; ++g) {
        auto* group = new QWidget(host);
        group->setObjectName(QStringLiteral("pctMenu(%1)").arg(g));
        group->setGeometry(kSideBar);
        group->setAccessibleName(QString::fromLatin1(kGroups[g].title));
        paint(group, QPalette::Window, Panels::kPanelGrey);
        group->setAutoFillBackground(true);
        // Created from top to bottom, so that the focus moves down the bar.
        const int firstButtonTop = kGroups[g].buttons[0].top;
        for (int header = 0; header < 3; ++header) {
            if (kGroups[g].headerTops[header] < firstButtonTop) {
                addHeaderBar(group, g, header, kGroups[g].headerTops[header]);
            }
        }
        for (const GroupButton& item : kGroups[g].buttons) {
            addGroupButton(group, item);
        }
        for (int header = 0; header < 3; ++header) {
            if (kGroups[g].headerTops[header] > firstButtonTop) {
                addHeaderBar(group, g, header, kGroups[g].headerTops[header]);
            }
        }
    }
}

}  // namespace MainWindowUi
