// --in-place on POSIX systems. The file is locked for the run (flock, which other runs take,
// and a lock of the whole file as fcntl gives it, which other programs take), so two runs on
// one file go one after the other. The new text goes into a temporary file in the file's own
// folder that nobody else can name or open: an unnamed one (O_TMPFILE) where the file system
// has them, given a name only for the moment of the rename; otherwise one created exclusively
// under a name no link can stand in for, marked as ours by an extended attribute. Either is
// readable by the owner alone until it has the old file's owner and mode.
//
// A file the rename would change otherwise — hard links it would split, extended attributes
// and access lists it would lose, an owner it could not give — is written into instead, through
// a journal: its old text copied aside with a header naming the file, flushed and marked
// complete before the first byte of the file changes, and removed only once the new text is
// flushed. A run that finds a complete journal of its file puts the old text back first.
//
// Just before the new text takes the file's place, the file's size and times are compared with
// what they were when it was read: a change by any other program meanwhile leaves the file as
// that program made it, and the run fails.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace {

// A temporary name: "." + the file's name (cut to fit) + Marker + six letters or digits.
constexpr const char* Marker = ".tavo2-";
// A file's journal is named by the file itself, device and inode, so that whichever of its names
// a run comes by finds it at once once it holds the file's lock (a reading of the folder made
// earlier would miss the journal of a run killed meanwhile).
constexpr const char* JournalPrefix = ".tavo2-journal-";
constexpr size_t RandomLetters = 6;
constexpr size_t NameMax = 255;
// What is kept of the file's name, so that the longest temporary name still fits NAME_MAX.
constexpr size_t KeptNameBytes = NameMax - 1 - 11 - RandomLetters;

std::string Reason(int error) { return std::strerror(error); }

// The extended attribute that marks a named temporary file as one of ours.
constexpr const char* TemporaryAttribute = "user.tavo2-cli";
// The journal: this line, then "<device> <inode> <length>\n" of the file, the file's old bytes,
// and last the mark that it is complete.
constexpr char JournalMagic[] = "tavo2-cli journal 1\n";
constexpr char JournalComplete[] = "complete\n";

std::atomic<int> CaughtSignal = 0;

extern "C" void OnStopSignal(int signal) { CaughtSignal = signal; }

int64_t Nanoseconds(const timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

std::string NameStem(const std::string& base) {
  std::string stem(1, '.');
  stem.append(base, 0, std::min(base.size(), KeptNameBytes));
  return stem;
}

constexpr const char* RandomAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomLettersText() {
  const char* alphabet = RandomAlphabet;
  unsigned char random[RandomLetters];
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
    for (unsigned char& r : random) r = static_cast<unsigned char>(std::rand());
  std::string letters;
  for (unsigned char r : random) letters += alphabet[r % 62];
  return letters;
}

bool WriteAll(int fd, BytesView bytes, off_t offset, int* error) {
  while (!bytes.empty()) {
    ssize_t n = pwrite(fd, bytes.data(), std::min<size_t>(bytes.size(), 1 << 30), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return true;
}

bool ReadAll(int fd, std::string* bytes, int* error) {
  char buffer[1 << 16];
  for (off_t offset = 0;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = errno;
      return false;
    }
    if (n == 0) return true;
    bytes->append(buffer, static_cast<size_t>(n));
    offset += n;
  }
}

struct Folder {
  int Fd = -1;
  ~Folder() {
    if (Fd >= 0) close(Fd);
  }
};

// The names in a folder that look like temporary files of this program, by the stem of the
// file they were made for ("." + the file's name, cut to fit). A folder is read once per run,
// when the first of its files is rewritten: reading it again for every file made a folder of n
// files cost n readings of n names, and each reading held the folder against the renames of
// the other files at once. What a killed run left is there before this run starts, and the
// temporary files of this run are locked while they live, so one reading finds all there is.
class LeftoverNames {
 public:
  // Takes the names found for this stem in the folder (read now if it was not read before).
  std::vector<std::string> Take(int folder, const std::string& stem) {
    struct stat status;
    if (fstat(folder, &status) != 0) return {};
    const std::pair<uint64_t, uint64_t> id(static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino));
    std::lock_guard<std::mutex> lock(mutex_);
    auto known = folders_.find(id);
    if (known == folders_.end()) known = folders_.emplace(id, Read(folder)).first;
    auto found = known->second.find(stem);
    if (found == known->second.end()) return {};
    std::vector<std::string> names = std::move(found->second);
    known->second.erase(found);
    return names;
  }

 private:
  static std::map<std::string, std::vector<std::string>> Read(int folder) {
    std::map<std::string, std::vector<std::string>> byStem;
    int fd = dup(folder);
    if (fd < 0) return byStem;
    DIR* dir = fdopendir(fd);
    if (!dir) {
      close(fd);
      return byStem;
    }
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() < 1 + RandomLetters ||
          name.find_first_not_of(RandomAlphabet, name.size() - RandomLetters) != std::string::npos)
        continue;
      const size_t tail = std::strlen(Marker) + RandomLetters;
      if (name.size() >= 1 + tail && name.compare(name.size() - tail, std::strlen(Marker), Marker) == 0)
        byStem[name.substr(0, name.size() - tail)].push_back(name);
    }
    closedir(dir);
    return byStem;
  }

  std::mutex mutex_;
  std::map<std::pair<uint64_t, uint64_t>, std::map<std::string, std::vector<std::string>>> folders_;
};

LeftoverNames& Leftovers() {
  static LeftoverNames leftovers;
  return leftovers;
}

std::string JournalName(uint64_t device, uint64_t inode) {
  return JournalPrefix + std::to_string(device) + "-" + std::to_string(inode);
}

std::string JournalHeader(const InPlaceFile& file) {
  return std::string(JournalMagic) + std::to_string(file.Device) + " " + std::to_string(file.Inode) + " " +
         std::to_string(file.Contents.size()) + "\n";
}

// What a journal found in the folder says: whether it is one of a run on this file (its header
// names the file's device and inode), and whether it is complete, with the old text then.
enum class Journal { NotOurs, Incomplete, Complete };
Journal ReadJournal(int fd, uint64_t device, uint64_t inode, std::string* old) {
  // The header alone first: the journal of another file is not read through.
  char head[128];
  const ssize_t got = pread(fd, head, sizeof head, 0);
  const std::string expected = std::string(JournalMagic) + std::to_string(device) + " " + std::to_string(inode) + " ";
  if (got < ssize_t(expected.size()) || std::string(head, size_t(got)).rfind(expected, 0) != 0) return Journal::NotOurs;
  std::string bytes;
  int error = 0;
  if (!ReadAll(fd, &bytes, &error) || bytes.rfind(JournalMagic, 0) != 0) return Journal::NotOurs;
  size_t lineEnd = bytes.find('\n', std::strlen(JournalMagic));
  if (lineEnd == std::string::npos) return Journal::NotOurs;
  unsigned long long dev = 0, ino = 0, length = 0;
  const std::string line = bytes.substr(std::strlen(JournalMagic), lineEnd - std::strlen(JournalMagic));
  if (std::sscanf(line.c_str(), "%llu %llu %llu", &dev, &ino, &length) != 3) return Journal::NotOurs;
  if (dev != device || ino != inode) return Journal::NotOurs;
  const size_t start = lineEnd + 1, mark = std::strlen(JournalComplete);
  if (bytes.size() != start + length + mark || bytes.compare(start + length, mark, JournalComplete) != 0)
    return Journal::Incomplete;
  *old = bytes.substr(start, length);
  return Journal::Complete;
}

// Puts right what a killed run left of its journal for this file, while this run holds it
// locked: a complete journal gives its old text back to the file (*rolledBack), an incomplete
// one (the file was not touched yet) goes. A file of the journal's name that is not this
// file's journal stays.
bool PutRightJournal(int folder, const std::string& base, int file, bool* rolledBack, std::string* why) {
  struct stat status;
  if (fstat(file, &status) != 0) return true;
  const std::string name = JournalName(uint64_t(status.st_dev), uint64_t(status.st_ino));
  int journal = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (journal < 0) return true;
  struct stat found;
  std::string old;
  const Journal kind = fstat(journal, &found) == 0 && S_ISREG(found.st_mode) && found.st_nlink == 1
                           ? ReadJournal(journal, uint64_t(status.st_dev), uint64_t(status.st_ino), &old)
                           : Journal::NotOurs;
  close(journal);
  if (kind == Journal::Incomplete) unlinkat(folder, name.c_str(), 0);
  if (kind != Journal::Complete) return true;
  int out = openat(folder, base.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int error = 0;
  const bool back =
      out >= 0 && WriteAll(out, old, 0, &error) && ftruncate(out, off_t(old.size())) == 0 && fsync(out) == 0;
  if (!back && !error) error = errno;
  if (out >= 0) close(out);
  if (!back) {
    *why = "a killed run left it half-written and its old text could not be put back (" + Reason(error) +
           "); the old text is kept in " + name;
    return false;
  }
  unlinkat(folder, name.c_str(), 0);
  fsync(folder);
  *rolledBack = true;
  return true;
}

// Removes what killed runs left of their named temporary files for this file: names of the
// pattern that carry our mark and that no run holds. Nothing else is touched, whatever its
// name: a user's own ".a.tavo2-backup" stays.
void RemoveLeftovers(int folder, const std::string& base) {
  for (const std::string& name : Leftovers().Take(folder, NameStem(base))) {
    int leftover = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (leftover < 0) continue;
    struct stat found;
    if (fstat(leftover, &found) == 0 && S_ISREG(found.st_mode) && found.st_nlink == 1 &&
        flock(leftover, LOCK_EX | LOCK_NB) == 0 && fgetxattr(leftover, TemporaryAttribute, nullptr, 0) >= 0)
      unlinkat(folder, name.c_str(), 0);
    close(leftover);
  }
}

// A new file in the folder, open for writing, mode 0600, locked. *named is empty for an
// unnamed file. -1 with *error set when none can be made.
int CreateTemporary(int folder, const std::string& base, const char* marker, bool mayBeUnnamed, std::string* named,
                    int* error) {
  named->clear();
#ifdef O_TMPFILE
  // An unnamed file is given its name through /proc, which a chroot may lack.
  static const bool procThere = access("/proc/self/fd", X_OK) == 0;
  if (mayBeUnnamed && procThere) {
    int fd = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      flock(fd, LOCK_EX | LOCK_NB);
      // Named for its rename, it may yet be left by a kill between the two.
      fsetxattr(fd, TemporaryAttribute, "1", 1, 0);
      return fd;
    }
    // Not every file system has unnamed files; a named one does the same work.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      *error = errno;
      return -1;
    }
  }
#else
  (void)mayBeUnnamed;
#endif
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = NameStem(base) + marker + RandomLettersText();
    // O_EXCL fails on any existing name, a symbolic link included, so no link is followed.
    int fd = openat(folder, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      flock(fd, LOCK_EX | LOCK_NB);
      // The mark that lets a later run prove the file is ours.
      fsetxattr(fd, TemporaryAttribute, "1", 1, 0);
      *named = name;
      return fd;
    }
    if (errno != EEXIST) {
      *error = errno;
      return -1;
    }
  }
  *error = EEXIST;
  return -1;
}

// Gives an unnamed temporary file a fresh name in the folder for its rename.
bool NameTemporary(int fd, int folder, const std::string& base, std::string* named, int* error) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = NameStem(base) + Marker + RandomLettersText();
    if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      *named = name;
      return true;
    }
    if (errno != EEXIST) {
      *error = errno;
      return false;
    }
  }
  *error = EEXIST;
  return false;
}

// The file is still the one that was read: not removed, not replaced by another.
bool StillThere(const InPlaceFile& file, int folder, const std::string& base, std::string* why) {
  struct stat now;
  if (fstatat(folder, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
    *why = errno == ENOENT ? "it was removed or renamed during the run" : Reason(errno);
    return false;
  }
  if (static_cast<uint64_t>(now.st_dev) != file.Device || static_cast<uint64_t>(now.st_ino) != file.Inode) {
    *why = "it was replaced by another file during the run";
    return false;
  }
  return true;
}

// Nobody changed the file since it was read: its size and its times are as they were then.
bool Unchanged(const InPlaceFile& file, int fd, std::string* why) {
  struct stat now;
  if (fstat(fd, &now) != 0) {
    *why = Reason(errno);
    return false;
  }
  if (int64_t(now.st_size) != file.Size || Nanoseconds(now.st_mtim) != file.Modified ||
      Nanoseconds(now.st_ctim) != file.Changed) {
    *why = "it was changed during the run";
    return false;
  }
  return true;
}

// The new file gets the old one's owner (where this user may give it) and then its mode:
// changing the owner can clear the set-id bits, so the mode comes last.
bool TakeIdentity(int fd, const InPlaceFile& file, int* error) {
  // OpenInPlace sent a file whose owner and group this user cannot give to the journal instead.
  if (fchown(fd, file.Owner, file.Group) != 0) {
    *error = errno;
    return false;
  }
  if (fchmod(fd, file.Mode & 07777) != 0) {
    *error = errno;
    return false;
  }
  return true;
}

// Writes what make makes into fd from its start; the length written in *length.
// A stop signal ends a stoppable write early (nothing of the file has changed yet).
bool WriteMade(int fd, const ContentsMaker& make, off_t* length, int* error, bool stoppable) {
  *length = 0;
  *error = 0;
  bool ok = make([&](BytesView piece) {
    if (stoppable && CaughtSignal) {
      *error = EINTR;
      return false;
    }
    if (!WriteAll(fd, piece, *length, error)) return false;
    *length += static_cast<off_t>(piece.size());
    return true;
  });
  // Nothing failed to be written: the contents could not be made (ENOMEM when memory ran out).
  if (!ok && *error == 0) *error = errno == ENOMEM ? ENOMEM : EIO;
  return ok;
}

bool ReplaceByRename(InPlaceFile* file, int folder, const std::string& base, const ContentsMaker& make,
                     std::string* why) {
  int error = 0;
  std::string named;
  int fd = CreateTemporary(folder, base, Marker, true, &named, &error);
  if (fd < 0) {
    *why = "cannot create a temporary file beside it: " + Reason(error);
    return false;
  }
  // Written and flushed while only this user may read it; then it takes the old file's identity.
  off_t length = 0;
  bool ok = WriteMade(fd, make, &length, &error, true);
  if (ok && fsync(fd) != 0) ok = (error = errno, false);
  ok = ok && TakeIdentity(fd, *file, &error);
  if (!ok) *why = error == EINTR && CaughtSignal ? "stopped by a signal" : Reason(error);
  if (ok && !StillThere(*file, folder, base, why)) ok = false;
  if (ok && !Unchanged(*file, static_cast<int>(file->Handle), why)) ok = false;
  if (ok && named.empty() && !NameTemporary(fd, folder, base, &named, &error)) {
    ok = false;
    *why = Reason(error);
  }
  if (ok && renameat(folder, named.c_str(), folder, base.c_str()) != 0) {
    ok = false;
    *why = Reason(errno);
  }
  if (!ok && !named.empty()) unlinkat(folder, named.c_str(), 0);
  if (ok) {
    fremovexattr(fd, TemporaryAttribute);  // the file is the user's now
    fsync(folder);
  }
  close(fd);
  return ok;
}

// Written into the file itself: the journal (the old text with its header) flushed and marked
// complete first, then the new text written over the file and only then cut to its length, so
// the file is never empty on the way. If that fails the old text is put back; the journal goes
// only once the file is whole again. A stop signal from here on waits for the end.
bool ReplaceThroughJournal(InPlaceFile* file, int folder, const std::string& base, const ContentsMaker& make,
                           std::string* why) {
  int out = openat(folder, base.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (out < 0) {
    *why = Reason(errno);
    return false;
  }
  struct stat status;
  if (fstat(out, &status) != 0 || static_cast<uint64_t>(status.st_ino) != file->Inode ||
      static_cast<uint64_t>(status.st_dev) != file->Device) {
    *why = "it was replaced by another file during the run";
    close(out);
    return false;
  }
  int error = 0;
  const std::string aside = JournalName(file->Device, file->Inode);
  // Only one run holds the file, and the journal of a killed one was put right when the file
  // was opened: a file of this name now is someone else's, and stays.
  int copy = openat(folder, aside.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (copy < 0) {
    *why = "cannot copy it aside: " + Reason(errno) + " (" + aside + ")";
    close(out);
    return false;
  }
  const std::string header = JournalHeader(*file);
  const off_t marked = off_t(header.size() + file->Contents.size());
  const bool journaled = WriteAll(copy, header, 0, &error) && WriteAll(copy, file->Contents, off_t(header.size()), &error) &&
                         fsync(copy) == 0 && WriteAll(copy, JournalComplete, marked, &error) && fsync(copy) == 0 &&
                         fsync(folder) == 0;
  if (!journaled || CaughtSignal) {
    if (!error) error = errno;
    *why = CaughtSignal ? "stopped by a signal" : "cannot copy it aside: " + Reason(error);
    close(copy);
    unlinkat(folder, aside.c_str(), 0);
    close(out);
    return false;
  }
  if (!Unchanged(*file, out, why)) {
    close(copy);
    unlinkat(folder, aside.c_str(), 0);
    close(out);
    return false;
  }
  off_t length = 0;
  bool ok = WriteMade(out, make, &length, &error, false);
  if (ok && ftruncate(out, length) != 0) ok = (error = errno, false);
  if (ok && fsync(out) != 0) ok = (error = errno, false);
  bool whole = ok;
  if (!ok) {
    *why = Reason(error);
    int ignored = 0;
    whole = WriteAll(out, file->Contents, 0, &ignored) &&
            ftruncate(out, static_cast<off_t>(file->Contents.size())) == 0 && fsync(out) == 0;
    if (!whole) {
      file->Damaged = true;
      *why += "; its old text is kept in " + aside + ", and the next run puts it back";
    }
  }
  close(copy);
  if (whole) {
    unlinkat(folder, aside.c_str(), 0);
    fsync(folder);
  }
  close(out);
  return ok;
}

// Whether the file carries extended attributes (an access list among them) that a new file
// would not have. Our own mark, left on a file by a run killed right after its rename, is not
// one of them, and goes.
bool HasAttributesOfItsOwn(int fd) {
  const ssize_t size = flistxattr(fd, nullptr, 0);
  if (size <= 0) return false;
  std::string names(size_t(size), '\0');
  const ssize_t got = flistxattr(fd, names.data(), names.size());
  if (got <= 0) return got < 0;
  names.resize(size_t(got));
  bool others = false;
  for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    if (name == TemporaryAttribute)
      fremovexattr(fd, TemporaryAttribute);
    else
      others = true;
    if (names.find('\0', at) == std::string::npos) break;
  }
  return others;
}

// Whether this user can give a new file the old one's owner and group.
bool CanGiveIdentity(uid_t owner, gid_t group) {
  if (geteuid() == 0) return true;
  if (owner != geteuid()) return false;
  if (group == getegid()) return true;
  std::vector<gid_t> groups(size_t(std::max(getgroups(0, nullptr), 0)));
  const int count = getgroups(int(groups.size()), groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[size_t(i)] == group) return true;
  return false;
}

// Takes the file's lock for this run: flock for other runs, and a lock of the whole file for
// programs that lock with fcntl. Waits up to InPlaceWaitSeconds for whoever holds it.
bool LockForTheRun(int fd, bool writable, std::string* why) {
  struct flock whole {};
  whole.l_type = writable ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(InPlaceWaitSeconds);
  bool flocked = false;
  for (;;) {
    if (!flocked) flocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (flocked) {
#ifdef F_OFD_SETLK
      if (fcntl(fd, F_OFD_SETLK, &whole) == 0 || (errno != EAGAIN && errno != EACCES)) return true;
#else
      return true;
#endif
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      return true;  // a file system without locks: nothing to wait for
    }
    if (CaughtSignal) {
      *why = "stopped by a signal";
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      *why = "another program holds it (waited " + std::to_string(InPlaceWaitSeconds) + " s)";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

void CloseInPlaceHandle(intptr_t handle) { close(static_cast<int>(handle)); }

int64_t ReadInPlaceFile(const InPlaceFile& file, int64_t offset, char* buffer, size_t count) {
  for (;;) {
    const ssize_t n = pread(static_cast<int>(file.Handle), buffer, count, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool OpenInPlace(const char* path, InPlaceFile* file, std::string* why, bool streamed) {
  file->Given = path;
  struct stat status;
  // The status first: a FIFO or a device is refused before it is opened.
  if (stat(path, &status) != 0) {
    *why = Reason(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    file->NotRegular = true;
    *why = "not a regular file";
    return false;
  }
  char* resolved = realpath(path, nullptr);
  if (!resolved) {
    *why = Reason(errno);
    return false;
  }
  file->Target = resolved;
  std::free(resolved);
  const size_t slash = file->Target.rfind('/');
  const std::string folderPath = slash == 0 ? "/" : file->Target.substr(0, slash);
  const std::string base = file->Target.substr(slash + 1);
  // Locked, the name must still stand for the file opened: a run that held the lock meanwhile
  // may have put a new file in its place, and that one is then taken.
  for (int attempt = 0;; ++attempt) {
    bool writable = true;
    int fd = open(file->Target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      writable = false;
      fd = open(file->Target.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
      *why = errno == EISDIR ? "not a regular file" : Reason(errno);
      file->NotRegular = errno == EISDIR;
      return false;
    }
    if (file->Handle != -1) CloseInPlaceHandle(file->Handle);
    file->Handle = fd;
    if (fstat(fd, &status) != 0) {
      *why = Reason(errno);
      return false;
    }
    if (!S_ISREG(status.st_mode)) {
      file->NotRegular = true;
      *why = "not a regular file";
      return false;
    }
    if (!LockForTheRun(fd, writable, why)) return false;
    struct stat named;
    if (stat(file->Target.c_str(), &named) == 0 && named.st_dev == status.st_dev && named.st_ino == status.st_ino)
      break;
    if (attempt == 100) {
      *why = "it was replaced by another file during the run";
      return false;
    }
  }
  Folder folder;
  folder.Fd = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.Fd >= 0) {
    if (!PutRightJournal(folder.Fd, base, static_cast<int>(file->Handle), &file->RolledBack, why)) return false;
    RemoveLeftovers(folder.Fd, base);
  }
  const int fd = static_cast<int>(file->Handle);
  struct stat before;
  if (fstat(fd, &before) != 0) {
    *why = Reason(errno);
    return false;
  }
  file->Device = static_cast<uint64_t>(before.st_dev);
  file->Inode = static_cast<uint64_t>(before.st_ino);
  file->Links = static_cast<uint64_t>(before.st_nlink);
  file->Mode = static_cast<uint32_t>(before.st_mode);
  file->Owner = static_cast<uint32_t>(before.st_uid);
  file->Group = static_cast<uint32_t>(before.st_gid);
  file->WritesInPlace = file->Links > 1 || HasAttributesOfItsOwn(fd) || !CanGiveIdentity(before.st_uid, before.st_gid);
  // What the file is now; the check before the replacement compares with it.
  file->Size = int64_t(before.st_size);
  file->Modified = Nanoseconds(before.st_mtim);
  file->Changed = Nanoseconds(before.st_ctim);
  if (streamed && !file->WritesInPlace) {
    file->ContentsRead = false;  // read as the new text is made
    return true;
  }
  file->Contents.clear();
  file->Contents.reserve(static_cast<size_t>(before.st_size));
  int error = 0;
  if (!ReadAll(fd, &file->Contents, &error)) {
    *why = Reason(error);
    return false;
  }
  // A change while it was read would give a text that never was.
  if (int64_t(file->Contents.size()) != file->Size) {
    *why = "it was changed during the run";
    return false;
  }
  return Unchanged(*file, fd, why);
}

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int StopSignalCaught() { return CaughtSignal; }

void EndByCaughtSignal() {
  const int signal = CaughtSignal;
  if (!signal) return;
  std::fflush(stderr);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

bool ReplaceInPlace(InPlaceFile* file, const ContentsMaker& make, std::string* why) {
  size_t slash = file->Target.rfind('/');
  std::string folderPath = slash == 0 ? "/" : file->Target.substr(0, slash);
  std::string base = file->Target.substr(slash + 1);
  Folder folder;
  folder.Fd = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.Fd < 0) {
    *why = Reason(errno);
    return false;
  }
  if (!StillThere(*file, folder.Fd, base, why)) return false;
  if (file->WritesInPlace) return ReplaceThroughJournal(file, folder.Fd, base, make, why);
  return ReplaceByRename(file, folder.Fd, base, make, why);
}
