#pragma once

#include <array>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

// The program's settings while it runs, typed: everything pm.ini and the two list files keep.
// The window shows them through a binder; the logic (clean run, pop-up decision, URL lists)
// reads and changes them here, so it never needs a window. Each change is announced once, and
// only when the value really changed.
class Options : public QObject {
    Q_OBJECT
  public:
    // The check boxes kept in pm.ini: the clean categories, the start-up flags and the Ctrl
    // rule of the pop-up blocker.
    enum class Box {
        StartOnStartup,
        IeCache,
        IeCookies,
        IeTypedUrls,
        IeVisitedUrls,
        IeDownloadFolder,
        IeAutoComplete,
        RecentDocuments,
        RunHistory,
        FindHistory,
        RecycleBin,
        Clipboard,
        MediaPlayerPlaylist,
        MediaPlayerRecentFiles,
        DisableMediaPlayerRecentFiles,
        DisableMediaPlayerUserIdentifier,
        CleanOnStartup,
        KazaaRecentFiles,
        KazaaSearches,
        CtrlAllowsPopups,
    };
    Q_ENUM(Box)
    static constexpr int kBoxCount = int(Box::CtrlAllowsPopups) + 1;
    // pm.ini keeps the number: a greyed box (2) survives a save but counts as not ticked.
    enum class BoxState { Unticked = 0, Ticked = 1, Greyed = 2 };

    // The groups of option buttons, each with its members in the order pm.ini keeps them. A
    // group may have no member chosen: a stored "False" for the chosen one clears it.
    enum class Group { PopupLevel, BlockingRule, ListTarget };
    static constexpr int kGroupCount = 3;
    enum class PopupLevel { Simple, Normal, Strict };
    enum class BlockingRule { Site, Url };
    enum class ListTarget { White, Black };

    enum class UrlList { White, Black };
    Q_ENUM(UrlList)

    // The pop-up blocker's on/off button; pm.ini keeps the caption it shows.
    static inline const QString kActivateBlockerCaption = QStringLiteral("&Activate Popup Blocker");
    static inline const QString kDisableBlockerCaption = QStringLiteral("&Disable Popup Blocker");
    static inline const QString kFirstLastScan = QStringLiteral("12 Jan 2003");

    explicit Options(QObject* parent = nullptr);

    BoxState box(Box which) const { return m_boxes[std::size_t(which)]; }
    bool isTicked(Box which) const { return box(which) == BoxState::Ticked; }
    void setBox(Box which, BoxState state);
    void setTicked(Box which, bool ticked) {
        setBox(which, ticked ? BoxState::Ticked : BoxState::Unticked);
    }

    // The chosen member of a group, or -1 when none is.
    int choice(Group group) const { return m_choices[std::size_t(group)]; }
    bool isChosen(Group group, int member) const { return choice(group) == member; }
    // As an option button set in code: true chooses the member (and clears the others); false
    // clears the group only when that member was the chosen one.
    void setOption(Group group, int member, bool chosen);
    std::optional<PopupLevel> popupLevel() const { return chosen<PopupLevel>(Group::PopupLevel); }
    std::optional<BlockingRule> blockingRule() const {
        return chosen<BlockingRule>(Group::BlockingRule);
    }
    std::optional<ListTarget> listTarget() const { return chosen<ListTarget>(Group::ListTarget); }

    // The rows of the white or black list, empty ones included, in their order.
    const QStringList& urlList(UrlList which) const { return m_lists[std::size_t(which)]; }
    void setUrlList(UrlList which, const QStringList& rows);
    void appendUrl(UrlList which, const QString& row);
    void removeUrl(UrlList which, int row);

    // The last-scan stamp. Setting it is announced even when the text stays: a new stamp is
    // shown again wherever it appears.
    const QString& lastScan() const { return m_lastScan; }
    void setLastScan(const QString& stamp);

    bool popupBlockerOn() const { return m_popupBlockerOn; }
    void setPopupBlockerOn(bool on);

  Q_SIGNALS:
    void boxChanged(Options::Box which);
    void choiceChanged(Options::Group group);
    void urlListChanged(Options::UrlList which);
    void lastScanChanged(const QString& stamp);
    void popupBlockerOnChanged(bool on);

  private:
    template <typename E>
    std::optional<E> chosen(Group group) const {
        const int member = choice(group);
        return member < 0 ? std::nullopt : std::optional<E>(E(member));
    }

    std::array<BoxState, kBoxCount> m_boxes{};
    std::array<int, kGroupCount> m_choices{};
    std::array<QStringList, 2> m_lists;
    QString m_lastScan = kFirstLastScan;
    bool m_popupBlockerOn = false;
};
