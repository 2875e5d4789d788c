#include "fs/ReadAheadWalk.h"

#include <fcntl.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "fs/FolderOpening.h"
#include "fs/NativePath.h"

namespace {

// Threads that read ahead by default. Reading folders scales with threads only as far as the
// kernel and the storage let it. Measured on a shared virtual machine of 15 cores, with a warm
// cache, two threads reading ahead were the fastest (about a sixth faster than the walk on the
// calling thread when the machine was quiet, a little slower when it was busy), four already
// slower, and eight or fifteen two to four times slower; fd, with a thread for each core, was
// slower there than with one. Two keep the walk ahead of its visitor wherever the storage is
// slow to answer without contending for the kernel's locks.
constexpr unsigned kMostWorkers = 2;

// A moment's pause of a thread that waits awake.
void pauseAwake() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

unsigned coresToRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// An open folder that the folders read after it may still need: its subfolders are opened
// relative to it, its sieved entries reached through it. Closed when the last one is done.
using SharedFolder = std::shared_ptr<const FileDescriptor>;

// What the walk knows of one folder of the tree. The thread that reads it fills it in before
// it is marked ready, under the lock; the visitor's thread reads it only after that.
struct Folder {
    enum class State { Waiting, Reading, Ready };
    enum class Outcome { Opened, Skipped, Failed, TooDeep };

    std::string path;
    std::string relative;             // below the top folder, for opening it beneath it
    std::size_t nameAt = 0;           // where its own name starts in relative
    std::vector<std::uint32_t> rank;  // its place in the walk's order: child numbers from the top
    std::size_t depth = 0;
    SharedFolder parent;  // the open parent, while it can be spared, until opened

    // Written under the lock; read without it where the visitor's thread waits for it.
    std::atomic<State> state{State::Waiting};
    bool readAhead = false;  // by a worker, counted among the folders waiting to be handed over
    bool discarded = false;  // read ahead for nothing: the folder was no longer there as read
    Outcome outcome = Outcome::Opened;
    bool listedInFull = true;
    FolderListing listing;
    std::vector<std::shared_ptr<Folder>> subfolders;          // one for each folder listed
    std::vector<std::pair<std::size_t, SievedEntry>> sieved;  // by entry index, in order
    SharedFolder fd;   // held for the sieved entries while the allowance lets it stay open
    dev_t device = 0;  // which folder it was, for opening it again
    ino_t inode = 0;

    // What the visitor has seen need not stay.
    void release() {
        listing = FolderListing();
        subfolders.clear();
        subfolders.shrink_to_fit();
        sieved.clear();
        sieved.shrink_to_fit();
        fd.reset();
    }
};

using FolderPtr = std::shared_ptr<Folder>;

struct LaterInWalk {
    bool operator()(const FolderPtr& a, const FolderPtr& b) const { return a->rank > b->rank; }
};

// The folders read ahead, the threads that read them, and the visitor's side of the handover.
class ReadAhead {
  public:
    ReadAhead(int topFd, FolderOpening::MountId mount, const EntrySieve& sieve,
              FolderListing::Entries entries, std::size_t maxDepth, bool sieveTop)
        : m_topFd(topFd),
          m_mount(mount),
          m_sieve(sieve),
          m_entries(entries),
          m_maxDepth(maxDepth),
          m_sieveTop(sieveTop) {}

    ~ReadAhead() { stopWorkers(); }

    void startWorkers(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    // Reads the top folder on the calling thread; the caller keeps its descriptor open.
    FolderPtr readTop(int topFd, std::string_view path) {
        auto top = std::make_shared<Folder>();
        top->path.assign(path);
        fill(*top, SharedFolder(std::make_shared<const FileDescriptor>()), topFd, m_ownBuffer,
             m_sieveTop);
        std::lock_guard lock(m_mutex);
        top->state = Folder::State::Ready;
        schedule(*top);
        return top;
    }

    // The folder once it has been read, as it is when its turn comes: it is read here when no
    // thread has taken it yet, or when what a thread read is no longer that folder.
    void await(Folder& folder) {
        std::unique_lock lock(m_mutex);
        if (folder.state == Folder::State::Waiting) {
            readHere(folder, lock);
            return;
        }
        if (folder.state != Folder::State::Ready) {
            // The folder is being read and is usually done within microseconds: waiting for it
            // awake costs less than being woken, which on a virtual machine can cost more
            // than the reading itself.
            lock.unlock();
            for (int spin = 0; spin < kSpins && folder.state != Folder::State::Ready; ++spin)
                pauseAwake();
            lock.lock();
        }
        m_awaited = &folder;
        m_ready.wait(lock, [&] { return folder.state == Folder::State::Ready; });
        m_awaited = nullptr;
        const bool readAhead = folder.readAhead;
        if (readAhead && m_readyAhead-- == kMaxReadyAhead)
            wakeWorkers(m_threads.size());
        folder.readAhead = false;
        if (!readAhead || folder.outcome == Folder::Outcome::TooDeep)
            return;
        lock.unlock();
        const bool same = isStillThere(folder);
        lock.lock();
        if (same)
            return;
        // Gone, swapped or changed into something else since: read as it is now, as a walk
        // reaching it only now would.
        for (const FolderPtr& subfolder : folder.subfolders)
            discard(*subfolder);
        folder.release();
        folder.parent.reset();
        folder.outcome = Folder::Outcome::Opened;
        folder.listedInFull = true;
        folder.device = 0;
        folder.inode = 0;
        readHere(folder, lock);
    }

    // A descriptor of the folder for its sieved entries: the one read through, or the folder
    // opened again when it was not kept. -1 when it is no longer the folder that was read.
    int descriptorFor(Folder& folder) {
        if (folder.depth == 0)
            return m_topFd;
        if (folder.fd)
            return folder.fd->get();
        FileDescriptor again;
        if (FolderOpening::openBeneath(m_topFd, folder.relative, again) !=
            FolderOpening::Outcome::Opened)
            return -1;
        struct stat status {};
        if (fstat(again.get(), &status) != 0 || status.st_dev != folder.device ||
            status.st_ino != folder.inode)
            return -1;
        folder.fd = std::make_shared<const FileDescriptor>(std::move(again));
        return folder.fd->get();
    }

    // No further folder will be asked for: the threads stop after the one they are at.
    void stopWorkers() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_workToDo.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
        m_waiting = {};
    }

  private:
    // Folders read ahead and not yet handed over: enough to keep every thread busy while the
    // visitor is at its slowest moments, few enough that a slow visitor holds little memory.
    static constexpr std::size_t kMaxReadyAhead = 512;
    // Descriptors held open beyond those a FolderWalk holds, for subfolders still to be opened
    // and entries still to be handed over: a small share of what a process may have open.
    // Without one, a folder is reached by its path beneath the top folder.
    static constexpr int kMaxHeldDescriptors = 192;
    static constexpr int kSpins = 4000;

    // Under the lock: reads a folder on the visitor's thread.
    void readHere(Folder& folder, std::unique_lock<std::mutex>& lock) {
        folder.state = Folder::State::Reading;
        lock.unlock();
        read(folder, m_ownBuffer);
        lock.lock();
        folder.state = Folder::State::Ready;
        schedule(folder);
    }

    // Whether the folder read ahead is still the one at its path: a folder there now (not a
    // link, not gone) with the inode number its listing gave.
    bool isStillThere(const Folder& folder) const {
        if (folder.outcome != Folder::Outcome::Opened || folder.listing.ownInode() == 0)
            return false;
        struct stat status {};
        return fstatat(m_topFd, folder.relative.c_str(), &status,
                       AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0 &&
               S_ISDIR(status.st_mode) && std::uint64_t(status.st_ino) == folder.listing.ownInode();
    }

    // Under the lock: a tree read ahead for nothing is not read further, nor counted.
    void discard(Folder& folder) {
        folder.discarded = true;
        if (folder.state == Folder::State::Waiting)
            folder.state = Folder::State::Ready;
        if (folder.readAhead && m_readyAhead-- == kMaxReadyAhead)
            wakeWorkers(m_threads.size());
        folder.readAhead = false;
        if (folder.state == Folder::State::Ready)
            for (const FolderPtr& subfolder : folder.subfolders)
                discard(*subfolder);
    }

    void work() {
        std::vector<char> buffer;
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_workToDo.wait(lock, [&] {
                return m_stopping || (!m_waiting.empty() && m_readyAhead < kMaxReadyAhead);
            });
            --m_idle;
            if (m_stopping)
                return;
            FolderPtr folder = m_waiting.top();
            m_waiting.pop();
            if (folder->state != Folder::State::Waiting)
                continue;
            folder->state = Folder::State::Reading;
            lock.unlock();
            read(*folder, buffer);
            lock.lock();
            folder->state = Folder::State::Ready;
            if (folder->discarded)
                continue;
            folder->readAhead = true;
            ++m_readyAhead;
            schedule(*folder);
            if (m_awaited == folder.get())
                m_ready.notify_one();
        }
    }

    // Under the lock: wakes as many idle threads as there is work for.
    void wakeWorkers(std::size_t work) {
        for (std::size_t i = 0; i < std::min(work, m_idle); ++i)
            m_workToDo.notify_one();
    }

    // Under the lock: the subfolders of a folder just read wait for a thread.
    void schedule(Folder& folder) {
        if (folder.outcome != Folder::Outcome::Opened)
            return;
        std::size_t added = 0;
        for (const FolderPtr& subfolder : folder.subfolders) {
            if (subfolder->state == Folder::State::Waiting) {
                m_waiting.push(subfolder);
                ++added;
            }
        }
        wakeWorkers(added);
    }

    SharedFolder held(FileDescriptor&& fd) {
        auto* counter = &m_heldDescriptors;
        counter->fetch_add(1, std::memory_order_relaxed);
        return SharedFolder(new FileDescriptor(std::move(fd)), [counter](const FileDescriptor* f) {
            delete f;
            counter->fetch_sub(1, std::memory_order_relaxed);
        });
    }

    void read(Folder& folder, std::vector<char>& buffer) {
        if (folder.outcome == Folder::Outcome::TooDeep)
            return;
        FileDescriptor opened;
        const FolderOpening::Outcome outcome =
            folder.parent ? FolderOpening::openSubfolder(folder.parent->get(),
                                                         folder.relative.c_str() + folder.nameAt,
                                                         m_mount, opened)
                          : FolderOpening::openBeneath(m_topFd, folder.relative, opened);
        folder.parent.reset();
        switch (outcome) {
            case FolderOpening::Outcome::Opened:
                break;
            case FolderOpening::Outcome::Skipped:
                folder.outcome = Folder::Outcome::Skipped;
                return;
            case FolderOpening::Outcome::Failed:
                folder.outcome = Folder::Outcome::Failed;
                return;
        }
        const int fd = opened.get();
        SharedFolder shared;
        if (m_heldDescriptors.load(std::memory_order_relaxed) < kMaxHeldDescriptors)
            shared = held(std::move(opened));
        fill(folder, shared, fd, buffer, true);
        if (folder.sieved.empty() || shared)
            return;
        // Reached again by its path when its entries are handed over.
        struct stat status {};
        if (fstat(fd, &status) == 0) {
            folder.device = status.st_dev;
            folder.inode = status.st_ino;
        } else {
            folder.sieved.clear();
        }
    }

    // Lists the open folder, sieves its entries and makes its subfolders known. shared, when
    // set, holds fd open for the subfolders and the sieved entries.
    void fill(Folder& folder, const SharedFolder& shared, int fd, std::vector<char>& buffer,
              bool sieve) {
        folder.listedInFull = folder.listing.read(fd, buffer, m_entries);
        if (sieve) {
            for (std::size_t i = 0; i < folder.listing.entryCount(); ++i) {
                const std::string_view name = folder.listing.entry(i);
                const int tag = m_sieve.tag(name);
                if (tag < 0)
                    continue;
                SievedEntry entry;
                entry.tag = tag;
                if (fstatat(fd, name.data(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0)
                    entry.error = errno;
                folder.sieved.emplace_back(i, entry);
            }
            if (!folder.sieved.empty())
                folder.fd = shared;
        }
        folder.subfolders.reserve(folder.listing.folderCount());
        for (std::size_t i = 0; i < folder.listing.folderCount(); ++i) {
            auto subfolder = std::make_shared<Folder>();
            const std::string_view name = folder.listing.folder(i);
            subfolder->path = NativePath::join(folder.path, name);
            if (!folder.relative.empty()) {
                subfolder->relative.reserve(folder.relative.size() + 1 + name.size());
                subfolder->relative = folder.relative;
                subfolder->relative += '/';
            }
            subfolder->nameAt = subfolder->relative.size();
            subfolder->relative += name;
            subfolder->rank.reserve(folder.rank.size() + 1);
            subfolder->rank = folder.rank;
            subfolder->rank.push_back(std::uint32_t(i));
            subfolder->depth = folder.depth + 1;
            if (subfolder->depth > m_maxDepth) {
                subfolder->outcome = Folder::Outcome::TooDeep;
                subfolder->state = Folder::State::Ready;
            } else if (shared && shared->isValid()) {
                subfolder->parent = shared;
            }
            folder.subfolders.push_back(std::move(subfolder));
        }
    }

    const int m_topFd;
    const FolderOpening::MountId m_mount;
    const EntrySieve& m_sieve;
    const FolderListing::Entries m_entries;
    const std::size_t m_maxDepth;
    const bool m_sieveTop;

    std::mutex m_mutex;
    std::condition_variable m_workToDo;
    std::condition_variable m_ready;
    std::priority_queue<FolderPtr, std::vector<FolderPtr>, LaterInWalk> m_waiting;
    std::size_t m_readyAhead = 0;
    std::size_t m_idle = 0;
    const Folder* m_awaited = nullptr;
    bool m_stopping = false;
    std::atomic<int> m_heldDescriptors{0};
    std::vector<std::thread> m_threads;
    std::vector<char> m_ownBuffer;
};

// The FolderWalk's visitor when the walk runs on the calling thread: sieves each entry there.
class SievingVisitor : public FolderWalkVisitor {
  public:
    SievingVisitor(const EntrySieve& sieve, SievedWalkVisitor& visitor)
        : m_sieve(sieve), m_visitor(visitor) {}
    bool stopRequested() const override { return m_visitor.stopRequested(); }
    void subfolderAhead(const WalkFolder& parent, std::string_view name) override {
        m_visitor.subfolderAhead(parent, name);
    }
    void folderOpened(const WalkFolder& folder) override { m_visitor.folderOpened(folder); }
    void entriesAhead(const WalkFolder& folder) override { m_visitor.entriesAhead(folder); }
    void entry(const WalkFolder& folder, std::string_view name) override {
        m_visitor.entry(folder, name);
        SievedEntry sieved;
        sieved.tag = m_sieve.tag(name);
        if (sieved.tag < 0)
            return;
        if (fstatat(folder.fd, name.data(), &sieved.status, AT_SYMLINK_NOFOLLOW) != 0)
            sieved.error = errno;
        m_visitor.sieved(folder, name, sieved);
    }
    void folderDone(const WalkFolder& parent, std::string_view name) override {
        m_visitor.folderDone(parent, name);
    }
    void folderUnreadable(std::string_view path) override { m_visitor.folderUnreadable(path); }

  private:
    const EntrySieve& m_sieve;
    SievedWalkVisitor& m_visitor;
};

}  // namespace

ReadAheadWalk::ReadAheadWalk(const EntrySieve& sieve, Entries entries, TopEntries topEntries)
    : m_sieve(sieve),
      m_entries(entries),
      m_topEntries(topEntries),
      m_folderWalk(entries, topEntries),
      m_maxDepth(m_folderWalk.maximumDepth()) {}

void ReadAheadWalk::setMaximumDepth(std::size_t depth) {
    m_maxDepth = depth;
    m_folderWalk.setMaximumDepth(depth);
}

bool ReadAheadWalk::walk(const std::string& folderPath, SievedWalkVisitor& visitor) {
    const FileDescriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid()) {
        if (errno != ENOENT && errno != ENOTDIR)
            visitor.folderUnreadable(folderPath);
        return false;
    }
    const unsigned workers = m_workers == 0 ? std::min(coresToRunOn(), kMostWorkers) : m_workers;
    if (workers <= 1 || !FolderOpening::canOpenBeneath())
        return walkInPlace(folder.get(), folderPath, visitor);
    return walkAhead(folder.get(), folderPath, visitor, workers);
}

bool ReadAheadWalk::walkInPlace(int folderFd, std::string_view folderPath,
                                SievedWalkVisitor& visitor) {
    SievingVisitor sieving(m_sieve, visitor);
    return m_folderWalk.walk(folderFd, folderPath, sieving);
}

// The loop of FolderWalk::walk, step for step, over folders read ahead.
bool ReadAheadWalk::walkAhead(int folderFd, std::string_view folderPath, SievedWalkVisitor& visitor,
                              unsigned workers) {
    FolderOpening::MountId mount = 0;
    if (!FolderOpening::mountOf(folderFd, mount)) {
        visitor.folderUnreadable(folderPath);
        return false;
    }
    bool complete = true;
    const auto unreadable = [&](std::string_view path) {
        complete = false;
        visitor.folderUnreadable(path);
    };

    ReadAhead ahead(folderFd, mount, m_sieve, m_entries, m_maxDepth,
                    m_topEntries == TopEntries::Visited);
    struct Frame {
        FolderPtr folder;
        WalkFolder view;
        std::size_t nextFolder = 0;
    };
    std::vector<Frame> frames;
    frames.push_back({ahead.readTop(folderFd, folderPath), {}, 0});
    frames.back().view = WalkFolder{folderFd, frames.back().folder->path, 0, true};
    ahead.startWorkers(workers);

    const auto opened = [&](Frame& frame) {
        frame.view.listedInFull = frame.folder->listedInFull;
        visitor.folderOpened(frame.view);
        if (!frame.folder->listedInFull)
            unreadable(frame.folder->path);
    };
    opened(frames.back());

    // Once the visitor asks to stop, nothing more is read ahead; should it go on after all,
    // the folders it enters are read when it enters them.
    bool stopped = false;
    const auto stopRequested = [&] {
        const bool stop = visitor.stopRequested();
        if (stop && !stopped) {
            stopped = true;
            ahead.stopWorkers();
        }
        return stop;
    };

    for (;;) {
        Frame& frame = frames.back();
        Folder& folder = *frame.folder;
        if (frame.nextFolder < folder.listing.folderCount()) {
            const std::size_t index = frame.nextFolder++;
            const std::string_view name = folder.listing.folder(index);
            if (stopRequested())
                continue;
            visitor.subfolderAhead(frame.view, name);
            if (stopRequested())
                continue;
            const FolderPtr subfolder = folder.subfolders[index];
            ahead.await(*subfolder);
            switch (subfolder->outcome) {
                case Folder::Outcome::Opened:
                    break;
                case Folder::Outcome::Skipped:
                    folder.subfolders[index].reset();
                    continue;
                case Folder::Outcome::Failed:
                case Folder::Outcome::TooDeep:
                    unreadable(subfolder->path);
                    folder.subfolders[index].reset();
                    continue;
            }
            frames.push_back({subfolder, {}, 0});
            Frame& entered = frames.back();
            entered.view = WalkFolder{-1, subfolder->path, subfolder->depth, true};
            opened(entered);
            continue;
        }
        if (frames.size() > 1 || m_topEntries == TopEntries::Visited) {
            if (!folder.sieved.empty()) {
                frame.view.fd = ahead.descriptorFor(folder);
                if (frame.view.fd < 0)
                    folder.sieved.clear();
            }
            visitor.entriesAhead(frame.view);
            auto next = folder.sieved.begin();
            for (std::size_t i = 0; i < folder.listing.entryCount(); ++i) {
                const std::string_view name = folder.listing.entry(i);
                visitor.entry(frame.view, name);
                if (next != folder.sieved.end() && next->first == i) {
                    visitor.sieved(frame.view, name, next->second);
                    ++next;
                }
            }
        }
        if (frames.size() == 1)
            break;
        const std::string_view name = frames[frames.size() - 2].folder->listing.folder(
            frames[frames.size() - 2].nextFolder - 1);
        // Once stopped, folders read ahead may still be on their way: the tree goes as a whole
        // at the end.
        if (!stopped)
            folder.release();
        const FolderPtr keep = std::move(frame.folder);
        frames.pop_back();
        visitor.folderDone(frames.back().view, name);
        if (!stopped)
            frames.back().folder->subfolders[frames.back().nextFolder - 1].reset();
    }
    ahead.stopWorkers();
    return complete;
}
