// SPDX-License-Identifier: GPL-3.0-or-later
#include "fs/MemoryFileSystem.h"

#include "fs/ListedBatch.h"
#include "fs/ProcessOwner.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <thread>

namespace {

// What the disk shows where it keeps no modes (as a FAT mounted by a user).
constexpr quint32 FixedFolderMode = 0755;
constexpr quint32 FixedFileMode = 0644;
constexpr quint64 Device = 0x801; // a disk of its own
constexpr int MostLinksFollowed = 40;

// Folds only A to Z. The bytes of other UTF-8 letters pass unchanged, so "Ä" and "ä" stay two
// names even on a disk that ignores case.
char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The name that faults are matched against when a call is given a whole path: "a/b/" gives "b",
// while "/" and "" give an empty name.
QByteArray lastName(const QByteArray& path) {
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p.mid(p.lastIndexOf('/') + 1);
}

FileTime now() {
    // One count of nanoseconds is split into the two parts of FileTime: 1,500,000,000 becomes 1
    // second and 500,000,000 nanoseconds.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return {qint64(ns / 1'000'000'000), qint32(ns % 1'000'000'000)};
}

} // namespace

struct MemoryFileSystem::Node {
    // The size in here is not kept up to date for files and links; calls that report a status fill
    // it from content. The link count is changed by linkChild and unlinkChild.
    EntryStatus status;
    QByteArray name;
    QByteArray content; // a file's bytes, a link's text
    // In the order they were linked, which is also the order of a listing.
    std::vector<std::shared_ptr<Node>> children;
    // Weak, because the parent already owns its children: strong pointers both ways would keep a
    // whole tree alive for good. The root has none, so ".." there stays at the root.
    std::weak_ptr<Node> parent; // a folder's
};

using Node = MemoryFileSystem::Node;
using NodePtr = std::shared_ptr<Node>;

// The state every handle shares: kept alive by the handles, so a handle
// outliving its MemoryFileSystem stays safe.
class MemoryFileSystem::Disk {
public:
    // The member initialisers have run by now, so the root takes its inode number from the same
    // counter as every later entry: lastInode starts at 1 and the root gets 2.
    explicit Disk(Traits t) : traits(t) {
        root = std::make_shared<Node>();
        root->status = newStatus(EntryType::Folder, 0755, {});
        root->name = "/";
    }

    // A planned error. An empty name matches calls on any entry; skip is how many matching calls
    // still pass first; count is how many then fail, with 0 meaning used up and a negative number
    // meaning no limit.
    struct Fault {
        Call call;
        int error;
        QByteArray name;
        int count;
        int skip;
    };

    // Counts the call, waits its delay, and gives the error of a fault set
    // on it (0: none).
    int enter(Call call, const QByteArray& name) {
        // The wait comes before the lock, so that slow calls from several threads overlap instead
        // of queueing behind one another. The mutex is not recursive and is taken here, so callers
        // must call enter before they lock it themselves.
        if (traits.delay.count() > 0)
            std::this_thread::sleep_for(traits.delay);
        const std::lock_guard guard(lock);
        ++counts[size_t(call)];
        // Faults are tried in the order they were set, and the first one that is due decides. One
        // that is still skipping or is used up lets a later one answer the same call.
        for (Fault& f : faults) {
            if (f.call != call || f.count == 0 || (!f.name.isEmpty() && !sameName(f.name, name)))
                continue;
            // With skip 2 and count 1, the first two matching calls lower skip to 1 and 0, the
            // third lowers count to 0 and fails, and the fourth passes.
            if (f.skip > 0) {
                --f.skip;
                continue;
            }
            if (f.count > 0)
                --f.count;
            return f.error;
        }
        return 0;
    }

    bool sameName(const QByteArray& a, const QByteArray& b) const {
        if (!traits.ignoresCase)
            return a == b;
        // The sizes are compared first because the three-iterator std::equal reads as many bytes
        // of b as a has.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return foldAscii(x) == foldAscii(y); });
    }

    EntryStatus newStatus(EntryType type, quint32 mode, FileTime modified) {
        EntryStatus s;
        s.type = type;
        s.device = Device;
        s.inode = ++lastInode;
        s.modified = modified;
        s.changed = now();
        s.accessed = modified;
        // On a disk without modes the requested mode is dropped here, so every later status shows
        // the fixed one. A link shows 0777 either way.
        if (!traits.modes)
            mode = type == EntryType::Folder ? FixedFolderMode : FixedFileMode;
        s.mode = type == EntryType::Link ? 0777 : mode;
        // Everything is made by the user the program runs as.
        s.owner = ProcessOwner::user();
        return s;
    }

    // With the lock held, from here on.
    NodePtr child(const Node& folder, const QByteArray& name) const {
        // A linear search under the disk's own case rule, so on a disk that ignores case "A" finds
        // "a". A link is returned as itself.
        for (const NodePtr& c : folder.children)
            if (sameName(c->name, name))
                return c;
        return nullptr;
    }

    // The caller passes its own pointer, not a reference to an element of folder.children, because
    // erasing shifts those elements while c is still needed. The node itself lives on as long as a
    // handle or the caller holds it, so an open file can be read after its name is gone.
    void unlinkChild(Node& folder, const NodePtr& c) {
        std::erase(folder.children, c);
        --c->status.links;
        c->status.changed = now();
        folder.status.modified = folder.status.changed = now();
    }

    // An entry not yet in any folder: linkChild gives it its first link.
    NodePtr newNode(EntryType type, quint32 mode) {
        auto c = std::make_shared<Node>();
        c->status = newStatus(type, mode, now());
        // Starts at zero because linkChild adds one for each name. A file from createNameless
        // stays at zero until nameFile links it.
        c->status.links = 0;
        return c;
    }

    void linkChild(const NodePtr& folder, const NodePtr& c, const QByteArray& name) {
        c->name = name;
        // Only a folder remembers where it lies, for ".."; a file can have links in several
        // folders and so has no single parent.
        if (c->status.isFolder())
            c->parent = folder;
        ++c->status.links;
        folder->children.push_back(c);
        // Adding a name changes the folder, so any time it was given before is replaced by the
        // present.
        folder->status.modified = folder->status.changed = now();
    }

    // The folder at relative below from, as PathLinks says: 0 and the
    // folder, or an errno value.
    int walk(NodePtr from, const QByteArray& relative, PathLinks links, NodePtr* out,
             int depth = 0) const {
        // The depth grows by one for each link inside another link's text. A link whose text is
        // its own name comes back here until depth 41 and ends with ELOOP instead of recursing
        // without end.
        if (depth > MostLinksFollowed)
            return ELOOP;
        // An absolute path, also one found in a link's text, starts at the root of this disk,
        // whatever folder the walk came from.
        NodePtr at = relative.startsWith('/') ? root : std::move(from);
        if (links == PathLinks::Refused && relative.startsWith('/'))
            return EINVAL;
        // Empty parts from doubled, leading or trailing slashes are passed over, so "" ends at the
        // starting folder itself.
        for (const QByteArray& name : relative.split('/')) {
            if (name.isEmpty())
                continue;
            if (name == "." || name == "..") {
                if (links == PathLinks::Refused)
                    return EINVAL;
                // Goes to the parent of the folder reached so far. After a followed link that is
                // the parent of the link's target, not the folder the link stands in, as the
                // kernel resolves it.
                if (name == "..")
                    if (NodePtr up = at->parent.lock())
                        at = up;
                continue;
            }
            NodePtr next = child(*at, name);
            if (!next)
                return ENOENT;
            if (next->status.isLink()) {
                if (links == PathLinks::Refused)
                    return ELOOP;
                // The link's text is resolved from the folder that holds the link, and next is
                // replaced by the folder it leads to.
                if (const int err = walk(at, next->content, links, &next, depth + 1))
                    return err;
            }
            // Holds for the last name too: the walk ends at folders only. Callers that want a file
            // walk to its folder and look up the last name themselves.
            if (!next->status.isFolder())
                return ENOTDIR;
            at = next;
        }
        *out = at;
        return 0;
    }

    // The folder of path and its last name.
    int parentOf(const QByteArray& path, NodePtr* folder, QByteArray* name) const {
        QByteArray p = path;
        while (p.size() > 1 && p.endsWith('/'))
            p.chop(1);
        const qsizetype slash = p.lastIndexOf('/');
        *name = p.mid(slash + 1);
        // For "/a" and "a" the folder is the root, for "x/y/" it is "x" with the name "y". For "/"
        // the name comes out empty, which statusOf takes as the root. The last name is not looked
        // up here, so it may be missing or a link.
        return walk(root, slash <= 0 ? QByteArray("/") : p.left(slash), PathLinks::Followed,
                    folder);
    }

    // Builds the disk's starting content without enter: no delay, no count, no fault. Missing
    // folders on the way are made with mode 0755. An entry already at the path is returned as it
    // is, keeping its type, mode and times.
    NodePtr add(const QByteArray& path, EntryType type, quint32 mode, FileTime modified) {
        const std::lock_guard guard(lock);
        NodePtr at = root;
        const QList<QByteArray> names = path.split('/');
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].isEmpty())
                continue;
            const bool last = std::all_of(names.begin() + i + 1, names.end(),
                                          [](const QByteArray& n) { return n.isEmpty(); });
            NodePtr next = child(*at, names[i]);
            if (!next) {
                next = std::make_shared<Node>();
                next->status =
                    last ? newStatus(type, mode, modified) : newStatus(EntryType::Folder, 0755, {});
                next->status.links = 0;
                // Linking stamps the folder at with the present time. After addFolder("/a", t),
                // adding "/a/f" replaces t as the modification time of "/a", so a folder keeps a
                // given time only while nothing is added to it.
                linkChild(at, next, names[i]);
            }
            at = next;
        }
        return at;
    }

    const Traits traits;
    // Guards the tree, the faults, the counters and the lock tables. Mutable so that const calls
    // such as status() can take it.
    mutable std::mutex lock;
    NodePtr root;
    quint64 lastInode = 1;
    std::vector<Fault> faults;
    // The key is the node's address. It cannot go stale, since the handle that entered it also
    // keeps the node alive and takes the key out when it goes.
    std::set<const Node*> locked;      // the files a handle holds an exclusive lock on
    // An entry is erased when its number falls to 0, because tryLock takes the mere presence of a
    // key as a shared lock.
    std::map<const Node*, int> shared; // those held shared, by how many handles
    // One counter for each kind of call, indexed by its value; Call::Write has to stay the highest
    // one.
    int counts[size_t(Call::Write) + 1] = {};
};

namespace {

using Call = MemoryFileSystem::Call;
using Disk = MemoryFileSystem::Disk;

Error failure(int code) {
    return Error::fromCode(code);
}

// An open file: a pointer to the node, not to a name, so it goes on working when the file is
// renamed or removed. Apart from tryLock, dataAt and copyFrom, its operations pass through enter
// first, then take the disk's lock for the work itself.
class MemoryFile final : public FileHandle {
public:
    MemoryFile(std::shared_ptr<Disk> disk, NodePtr node, bool writable)
        : m_disk(std::move(disk)), m_node(std::move(node)), m_writable(writable) {}
    ~MemoryFile() override {
        // A handle that holds no lock has nothing to give back and does not wait for the mutex.
        if (!m_locked && !m_shared)
            return;
        const std::lock_guard guard(m_disk->lock);
        if (m_locked)
            m_disk->locked.erase(m_node.get());
        // Only the last of the sharing handles removes the entry; with two, the first to go lowers
        // it from 2 to 1.
        if (m_shared && --m_disk->shared[m_node.get()] == 0)
            m_disk->shared.erase(m_node.get());
    }

    Node& node() { return *m_node; }
    const NodePtr& nodePtr() const { return m_node; }

    Result<qint64> readAt(qint64 offset, char* data, qint64 length) override {
        if (const int err = m_disk->enter(Call::Read, m_node->name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const QByteArray& c = m_node->content;
        // At or past the end this is no error but a count of 0, by which the caller sees the end.
        if (offset >= c.size())
            return qint64(0);
        // Cut to what is there: of 10 bytes, a read of 5 at offset 8 gives 2.
        const qint64 n = std::min<qint64>(length, c.size() - offset);
        std::copy_n(c.constData() + offset, n, data);
        return n;
    }
    Result<void> writeAt(qint64 offset, const char* data, qint64 length) override {
        if (const int err = m_disk->enter(Call::Write, m_node->name))
            return failure(err);
        // Checked after enter, so a write through a read-only handle is still counted.
        if (!m_writable)
            return failure(EBADF);
        const std::lock_guard guard(m_disk->lock);
        QByteArray& c = m_node->content;
        // Grows the file when the write ends past its end and fills the gap with zeros: 3 bytes
        // and a write of 2 at offset 5 give 7 bytes, numbers 3 and 4 being zero.
        if (c.size() < offset + length)
            c.resize(offset + length, '\0');
        // data() detaches the byte array, so a copy handed out earlier, by content() for instance,
        // keeps its old bytes.
        std::copy_n(data, length, c.data() + offset);
        touch();
        return {};
    }
    Result<qint64> copyFrom(FileHandle&, qint64, qint64, qint64) override {
        return failure(EXDEV); // read and written by the caller, through the faults
    }
    Result<Extent> dataAt(qint64 offset) override {
        const std::lock_guard guard(m_disk->lock);
        // Holes are not tracked, so the whole rest of the file counts as data.
        return Extent{offset, qint64(m_node->content.size())};
    }
    Result<void> resize(qint64 size) override {
        if (const int err = m_disk->enter(Call::Write, m_node->name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        m_node->content.resize(size, '\0');
        touch();
        return {};
    }
    Result<EntryStatus> status() const override {
        if (const int err = m_disk->enter(Call::Status, m_node->name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        EntryStatus s = m_node->status;
        // The node's own status does not follow writes, so the size is taken from the content at
        // each call.
        s.size = m_node->content.size();
        return s;
    }
    Result<void> setTimes(FileTime modified, const FileTime* accessed) override {
        if (const int err = m_disk->enter(Call::SetTimes, m_node->name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        m_node->status.modified = modified;
        if (accessed)
            m_node->status.accessed = *accessed;
        // The change time is set to the present whatever times are given, as a real file system
        // does; a caller cannot choose it.
        m_node->status.changed = now();
        return {};
    }
    Result<void> setMode(quint32 mode) override {
        if (const int err = m_disk->enter(Call::SetMode, m_node->name))
            return failure(err);
        // After enter, so the attempt is counted and a fault set on it comes before ENOTSUP.
        if (!m_disk->traits.modes)
            return failure(ENOTSUP);
        const std::lock_guard guard(m_disk->lock);
        m_node->status.mode = mode & 07777;
        m_node->status.changed = now();
        return {};
    }
    Result<void> setOwner(quint32 owner, quint32 group) override {
        if (const int err = m_disk->enter(Call::SetOwner, m_node->name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        m_node->status.owner = owner;
        m_node->status.group = group;
        return {};
    }
    Result<void> flush(Flush) override {
        // Nothing has to reach a disk; the call exists so that it can be counted, delayed and made
        // to fail.
        if (const int err = m_disk->enter(Call::Flush, m_node->name))
            return failure(err);
        return {};
    }
    // Compares this handle's wish with the disk's two tables, without waiting and without enter,
    // so no fault or count applies. Locks belong to the handle, so two handles of one file in the
    // same process keep each other out.
    Result<bool> tryLock(Lock kind) override {
        const std::lock_guard guard(m_disk->lock);
        // Asking again for what is held already succeeds. A handle with the exclusive lock that
        // asks for a shared one keeps the exclusive one.
        if (m_locked || (m_shared && kind == Lock::Shared))
            return true;
        if (m_disk->locked.count(m_node.get()))
            return false;
        if (kind == Lock::Shared) {
            ++m_disk->shared[m_node.get()];
            m_shared = true;
            return true;
        }
        // A shared lock may become exclusive only when this handle is the sole sharer. With a
        // number of 2 the answer is false, and the shared lock stays held.
        if (m_disk->shared.count(m_node.get()) && !(m_shared && m_disk->shared[m_node.get()] == 1))
            return false;
        // The own share is given up before the exclusive mark is set, so a file never stands in
        // both tables.
        if (m_shared && --m_disk->shared[m_node.get()] == 0)
            m_disk->shared.erase(m_node.get());
        m_shared = false;
        m_disk->locked.insert(m_node.get());
        m_locked = true;
        return true;
    }

private:
    void touch() { m_node->status.modified = m_node->status.changed = now(); }

    std::shared_ptr<Disk> m_disk;
    NodePtr m_node;
    bool m_writable;
    // At most one of these two is true, and the destructor uses them to know which table to clear.
    bool m_locked = false;
    bool m_shared = false;
};

// An open folder, again holding the node itself, so it follows the folder through renames. Names
// are looked up under the disk's lock at the moment of each call; checks and changes happen under
// the same hold, so no other thread can take a name in between.
class MemoryFolder final : public FolderHandle {
public:
    MemoryFolder(std::shared_ptr<Disk> disk, NodePtr node, FolderUse use)
        : m_disk(std::move(disk)), m_node(std::move(node)), m_use(use) {}

    Result<EntryStatus> status() const override {
        if (const int err = m_disk->enter(Call::Status, m_node->name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        // Returned as stored: a folder has no content to measure, unlike a file.
        return m_node->status;
    }
    Result<bool> readNames(ListedBatch& batch, size_t maxEntries) override {
        if (const int err = m_disk->enter(Call::List, m_node->name))
            return failure(err);
        // A folder opened only for passing through cannot be listed, as Linux answers for a
        // descriptor opened with O_PATH.
        if (m_use == FolderUse::Walk)
            return failure(EBADF);
        // The names are copied once, at the first call. Entries added, removed or renamed later do
        // not disturb a listing under way, so a listed name can be gone by the time statusAt asks
        // for it.
        if (!m_listed) {
            const std::lock_guard guard(m_disk->lock);
            for (const NodePtr& c : m_node->children)
                m_names.push_back(c->name);
            m_listed = true;
        }
        // Entries already in the batch count towards maxEntries, so the caller clears it between
        // calls. With 5 names and a limit of 2 the answers are true, true and false, the last call
        // still bringing one name.
        while (batch.entries.size() < maxEntries) {
            if (m_next >= m_names.size())
                return false;
            const QByteArray& name = m_names[m_next++];
            batch.add(name.constData(), size_t(name.size()));
        }
        // When the batch fills up exactly at the last name this is already false, and no empty
        // extra call is needed.
        return m_next < m_names.size();
    }
    // Only names are listed, so callers have to take the path through statusAt, where Call::Status
    // faults apply.
    bool listingHasStatus() const override { return false; }
    Result<EntryStatus> statusAt(const QByteArray& name) const override {
        if (const int err = m_disk->enter(Call::Status, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        EntryStatus s = c->status;
        // For a link this is the length of its text: "a/b" gives 3.
        if (!s.isFolder())
            s.size = c->content.size();
        return s;
    }
    // The size hint is not needed, because the text is held whole and cannot come back cut short.
    Result<QByteArray> readLinkAt(const QByteArray& name, qint64) const override {
        if (const int err = m_disk->enter(Call::ReadLink, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        if (!c->status.isLink())
            return failure(EINVAL);
        return c->content;
    }
    Result<std::unique_ptr<FolderHandle>> openFolder(const QByteArray& relative, FolderUse use,
                                                     PathLinks links) const override {
        if (const int err = m_disk->enter(Call::OpenFolder, lastName(relative)))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        NodePtr at;
        // An empty relative path ends at this same node; the new handle still has its own use and
        // its own listing position.
        if (const int err = m_disk->walk(m_node, relative, links, &at))
            return failure(err);
        return std::unique_ptr<FolderHandle>(std::make_unique<MemoryFolder>(m_disk, at, use));
    }
    Result<std::unique_ptr<FileHandle>> openFile(const QByteArray& name, Access access) override {
        if (const int err = m_disk->enter(Call::OpenFile, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        // The node found is the link itself, as nothing here resolves it, so it is refused like an
        // open with O_NOFOLLOW.
        if (c->status.isLink())
            return failure(ELOOP);
        // A folder may be opened for reading, as open() allows; the caller learns from the status
        // what it has.
        if (c->status.isFolder() && access == Access::ReadWrite)
            return failure(EISDIR);
        return std::unique_ptr<FileHandle>(
            std::make_unique<MemoryFile>(m_disk, c, access == Access::ReadWrite));
    }
    Result<std::unique_ptr<FileHandle>> createFile(const QByteArray& name, quint32 mode) override {
        if (const int err = m_disk->enter(Call::CreateFile, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        if (m_disk->child(*m_node, name))
            return failure(EEXIST);
        // The mode is taken as given, with no umask applied, unless the disk keeps no modes.
        auto c = m_disk->newNode(EntryType::File, mode);
        m_disk->linkChild(m_node, c, name);
        return std::unique_ptr<FileHandle>(std::make_unique<MemoryFile>(m_disk, c, true));
    }
    Result<std::unique_ptr<FileHandle>> createNameless(quint32 mode) override {
        if (const int err = m_disk->enter(Call::CreateFile, {}))
            return failure(err);
        // A file without a name needs a hard link to get one.
        if (!m_disk->traits.hardLinks)
            return failure(EOPNOTSUPP);
        const std::lock_guard guard(m_disk->lock);
        // The node is in no folder and only the handle owns it: if the handle goes before
        // nameFile, the file is gone too. Its name is empty until then, so faults set for a
        // particular name do not match calls on it.
        auto c = m_disk->newNode(EntryType::File, mode);
        return std::unique_ptr<FileHandle>(std::make_unique<MemoryFile>(m_disk, c, true));
    }
    Result<void> nameFile(FileHandle& file, const QByteArray& name) override {
        if (const int err = m_disk->enter(Call::NameFile, name))
            return failure(err);
        // Only a file of this kind has a node that can be put into a folder; for another file
        // system's handle the answer is EXDEV, as between two mounts.
        auto* f = dynamic_cast<MemoryFile*>(&file);
        if (!f)
            return failure(EXDEV);
        const std::lock_guard guard(m_disk->lock);
        if (m_disk->child(*m_node, name))
            return failure(EEXIST);
        m_disk->linkChild(m_node, f->nodePtr(), name);
        return {};
    }
    Result<void> rename(const QByteArray& from, FolderHandle& target, const QByteArray& to,
                        RenameMode mode) override {
        if (const int err = m_disk->enter(Call::Rename, from))
            return failure(err);
        auto* t = dynamic_cast<MemoryFolder*>(&target);
        // Both folders must share one disk. That also makes the single lock below enough for both
        // of them.
        if (!t || t->m_disk != m_disk)
            return failure(EXDEV);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr moved = m_disk->child(*m_node, from);
        if (!moved)
            return failure(ENOENT);
        const NodePtr there = m_disk->child(*t->m_node, to);
        // On a disk that ignores case, a rename from "a" to "A" finds the entry itself at the new
        // name. Without this step NoReplace would answer EEXIST, and only the spelling has to
        // change.
        if (there == moved) { // the same entry, perhaps another spelling
            moved->name = to;
            return {};
        }
        if (mode == RenameMode::Exchange) {
            if (!there)
                return failure(ENOENT);
            // Both are taken out before either is put back. Within one folder, linking first would
            // leave a node in the list twice, and the erase would then remove both places. The
            // local pointers keep the nodes alive meanwhile.
            m_disk->unlinkChild(*m_node, moved);
            m_disk->unlinkChild(*t->m_node, there);
            m_disk->linkChild(t->m_node, moved, to);
            m_disk->linkChild(m_node, there, from);
            return {};
        }
        if (there) {
            if (mode == RenameMode::NoReplace)
                return failure(EEXIST);
            // A folder replaces only an empty folder, and a file or link only something that is no
            // folder. These checks come before the first change, so a refused rename leaves
            // everything as it was.
            if (there->status.isFolder() != moved->status.isFolder())
                return failure(there->status.isFolder() ? EISDIR : ENOTDIR);
            if (there->status.isFolder() && !there->children.empty())
                return failure(ENOTEMPTY);
            m_disk->unlinkChild(*t->m_node, there);
        }
        // Unlinked before it is linked, for the same reason as in an exchange. The link count goes
        // down and up again and ends where it was.
        m_disk->unlinkChild(*m_node, moved);
        m_disk->linkChild(t->m_node, moved, to);
        return {};
    }
    Result<void> hardLink(const QByteArray& from, FolderHandle& target,
                          const QByteArray& to) override {
        if (const int err = m_disk->enter(Call::HardLink, from))
            return failure(err);
        if (!m_disk->traits.hardLinks)
            return failure(EPERM);
        auto* t = dynamic_cast<MemoryFolder*>(&target);
        if (!t || t->m_disk != m_disk)
            return failure(EXDEV);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, from);
        if (!c)
            return failure(ENOENT);
        // A node remembers one parent only, so a folder in two places would have no clear "..";
        // link() refuses folders with EPERM too.
        if (c->status.isFolder())
            return failure(EPERM);
        if (m_disk->child(*t->m_node, to))
            return failure(EEXIST);
        m_disk->linkChild(t->m_node, c, to);
        return {};
    }
    Result<void> remove(const QByteArray& name, Remove what) override {
        if (const int err = m_disk->enter(Call::Remove, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        // The caller says what it means to remove, as unlink and rmdir do, so a folder that was
        // swapped for a link is not removed by mistake, nor the other way round.
        if (what == Remove::Folder && !c->status.isFolder())
            return failure(ENOTDIR);
        if (what == Remove::File && c->status.isFolder())
            return failure(EISDIR);
        // Only folders ever have children, so for files and links this check passes.
        if (!c->children.empty())
            return failure(ENOTEMPTY);
        m_disk->unlinkChild(*m_node, c);
        return {};
    }
    Result<void> makeFolder(const QByteArray& name, quint32 mode) override {
        if (const int err = m_disk->enter(Call::MakeFolder, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        // Any entry at the name is in the way, also a file or a link, even one that leads nowhere.
        if (m_disk->child(*m_node, name))
            return failure(EEXIST);
        auto c = m_disk->newNode(EntryType::Folder, mode);
        m_disk->linkChild(m_node, c, name);
        return {};
    }
    Result<void> makeLink(const QByteArray& name, const QByteArray& text) override {
        if (const int err = m_disk->enter(Call::MakeLink, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        if (m_disk->child(*m_node, name))
            return failure(EEXIST);
        auto c = m_disk->newNode(EntryType::Link, 0777);
        // The text is stored unchecked. Whether it leads anywhere shows only when a walk follows
        // it.
        c->content = text;
        m_disk->linkChild(m_node, c, name);
        return {};
    }
    Result<void> setTimesAt(const QByteArray& name, FileTime modified,
                            const FileTime* accessed) override {
        if (const int err = m_disk->enter(Call::SetTimes, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        // The lookup does not follow links, so a link gets the times itself and its target keeps
        // its own.
        c->status.modified = modified;
        if (accessed)
            c->status.accessed = *accessed;
        c->status.changed = now();
        return {};
    }
    Result<void> setModeAt(const QByteArray& name, quint32 mode) override {
        if (const int err = m_disk->enter(Call::SetMode, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        // A link has no mode of its own to change, and a disk without modes keeps none at all. A
        // missing name is reported first, as ENOENT.
        if (!m_disk->traits.modes || c->status.isLink())
            return failure(ENOTSUP);
        c->status.mode = mode & 07777;
        c->status.changed = now();
        return {};
    }
    Result<void> setOwnerAt(const QByteArray& name, quint32 owner, quint32 group) override {
        if (const int err = m_disk->enter(Call::SetOwner, name))
            return failure(err);
        const std::lock_guard guard(m_disk->lock);
        const NodePtr c = m_disk->child(*m_node, name);
        if (!c)
            return failure(ENOENT);
        // Any owner is accepted, whoever runs the program; it is only recorded, to be seen in a
        // later status.
        c->status.owner = owner;
        c->status.group = group;
        return {};
    }
    Result<void> flush() override {
        if (const int err = m_disk->enter(Call::Flush, m_node->name))
            return failure(err);
        return {};
    }
    Result<qint64> fileSystemType() const override { return m_disk->traits.type; }
    // The whole disk is one mount, so only its root is a top.
    Result<bool> isMountTop() const override { return m_node == m_disk->root; }
    // Stays at not known even when the disk ignores case, so a caller cannot read the rule from
    // here.
    qint8 caseFlag() const override { return -1; }

private:
    std::shared_ptr<Disk> m_disk;
    NodePtr m_node;
    FolderUse m_use;
    std::vector<QByteArray> m_names; // taken at the first readNames
    size_t m_next = 0;
    // Tells a folder not yet listed from an empty one, since m_names is empty for both.
    bool m_listed = false;
};

} // namespace

MemoryFileSystem::MemoryFileSystem() : MemoryFileSystem(Traits()) {}

MemoryFileSystem::MemoryFileSystem(Traits traits) : m_disk(std::make_shared<Disk>(traits)) {}

MemoryFileSystem::~MemoryFileSystem() = default;

// Adds to the faults already set and replaces none; where several match, the one set first goes
// first.
void MemoryFileSystem::fail(Call call, int error, const QByteArray& name, int count, int skip) {
    const std::lock_guard guard(m_disk->lock);
    m_disk->faults.push_back({call, error, name, count, skip});
}

// Drops the planned faults only; the call counts go on from where they were.
void MemoryFileSystem::clearFaults() {
    const std::lock_guard guard(m_disk->lock);
    m_disk->faults.clear();
}

// Includes calls that failed, whether by a fault or by their own checks, because enter counts
// before anything else.
int MemoryFileSystem::calls(Call call) const {
    const std::lock_guard guard(m_disk->lock);
    return m_disk->counts[size_t(call)];
}

void MemoryFileSystem::addFolder(const QByteArray& path, FileTime modified, quint32 mode) {
    m_disk->add(path, EntryType::Folder, mode, modified);
}

void MemoryFileSystem::addFile(const QByteArray& path, const QByteArray& content, FileTime modified,
                               quint32 mode) {
    const NodePtr n = m_disk->add(path, EntryType::File, mode, modified);
    // Taken only after add has returned: add locks the same mutex, which cannot be locked twice by
    // one thread. For a file that was already there only the content is replaced.
    const std::lock_guard guard(m_disk->lock);
    n->content = content;
}

void MemoryFileSystem::addLink(const QByteArray& path, const QByteArray& text, FileTime modified) {
    const NodePtr n = m_disk->add(path, EntryType::Link, 0777, modified);
    const std::lock_guard guard(m_disk->lock);
    n->content = text;
}

// Looks at the result without enter, so checking a file neither uses up a fault nor changes a
// count. Links among the folders are followed, but a link as the last name gives no content, like
// a folder or a missing entry.
std::optional<QByteArray> MemoryFileSystem::content(const QByteArray& path) const {
    const std::lock_guard guard(m_disk->lock);
    NodePtr folder;
    QByteArray name;
    if (m_disk->parentOf(path, &folder, &name) != 0)
        return std::nullopt;
    const NodePtr c = m_disk->child(*folder, name);
    if (!c || !c->status.isFile())
        return std::nullopt;
    return c->content;
}

Result<std::unique_ptr<FolderHandle>> MemoryFileSystem::openFolder(const QByteArray& path,
                                                                   FolderUse use) {
    if (const int err = m_disk->enter(Call::OpenFolder, lastName(path)))
        return Error::fromCode(err, path);
    const std::lock_guard guard(m_disk->lock);
    NodePtr at;
    // The walk starts at the root, which stands in for the working folder when the path is
    // relative. Unlike the handles' errors, those made here carry the path.
    if (const int err = m_disk->walk(m_disk->root, path, PathLinks::Followed, &at))
        return Error::fromCode(err, path);
    return std::unique_ptr<FolderHandle>(std::make_unique<MemoryFolder>(m_disk, at, use));
}

Result<EntryStatus> MemoryFileSystem::statusOf(const QByteArray& path, bool followLink) {
    if (const int err = m_disk->enter(Call::Status, lastName(path)))
        return Error::fromCode(err, path);
    const std::lock_guard guard(m_disk->lock);
    NodePtr folder;
    QByteArray name;
    if (const int err = m_disk->parentOf(path, &folder, &name))
        return Error::fromCode(err, path);
    // No last name is left of "/" or an empty path, and the root is in no folder's list, so it is
    // answered here.
    if (name.isEmpty())
        return m_disk->root->status;
    NodePtr c = m_disk->child(*folder, name);
    if (!c)
        return Error::fromCode(ENOENT, path);
    if (followLink && c->status.isLink()) {
        // A relative text counts from the folder holding the link, not from the root: the link
        // "/a/l" with the text "b" leads to "/a/b". On success c becomes the folder reached.
        if (const int err = m_disk->walk(folder, c->content, PathLinks::Followed, &c))
            return Error::fromCode(err, path);
    }
    EntryStatus s = c->status;
    if (!s.isFolder())
        s.size = c->content.size();
    return s;
}

Result<QByteArray> MemoryFileSystem::readLink(const QByteArray& path) {
    if (const int err = m_disk->enter(Call::ReadLink, lastName(path)))
        return Error::fromCode(err, path);
    const std::lock_guard guard(m_disk->lock);
    NodePtr folder;
    QByteArray name;
    if (const int err = m_disk->parentOf(path, &folder, &name))
        return Error::fromCode(err, path);
    const NodePtr c = m_disk->child(*folder, name);
    if (!c)
        return Error::fromCode(ENOENT, path);
    // EINVAL for an entry that is no link, as readlink() answers.
    if (!c->status.isLink())
        return Error::fromCode(EINVAL, path);
    return c->content;
}
