// --in-place on POSIX systems. The new text goes into a temporary file in the file's own folder
// that nobody else can name or open: an unnamed one (O_TMPFILE) where the file system has them,
// given a name only for the moment of the rename; otherwise one created exclusively under a
// name no link can stand in for. Either is readable by the owner alone until it has the old
// file's owner and mode. While a run holds its temporary file it keeps a lock on it, so that a
// later run on the same file can tell a leftover of a killed run (no lock) from a live one.
//
// A file with several hard links cannot be replaced without splitting them: its old contents
// are first copied aside, then the new ones are written into the file itself.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace {

// A temporary name: "." + the file's name (cut to fit) + Marker + six letters or digits.
constexpr const char* Marker = ".tavo2-";
constexpr const char* AsideMarker = ".tavo2-old-";
constexpr size_t RandomLetters = 6;
constexpr size_t NameMax = 255;
// What is kept of the file's name, so that the longest temporary name still fits NAME_MAX.
constexpr size_t KeptNameBytes = NameMax - 1 - 11 - RandomLetters;

std::string Reason(int error) { return std::strerror(error); }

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
    const size_t tail = std::strlen(Marker) + RandomLetters;
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() < 1 + tail || name.compare(name.size() - tail, std::strlen(Marker), Marker) != 0) continue;
      if (name.find_first_not_of(RandomAlphabet, name.size() - RandomLetters) != std::string::npos) continue;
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

// Removes what killed runs left of their temporary files for this file: names of the pattern
// that are plain files and that no run holds locked. Copies aside are never touched: after a
// killed write into a hard-linked file they hold its only complete text.
void RemoveLeftovers(int folder, const std::string& base) {
  for (const std::string& name : Leftovers().Take(folder, NameStem(base))) {
    int leftover = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (leftover < 0) continue;
    struct stat status;
    if (fstat(leftover, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
        flock(leftover, LOCK_EX | LOCK_NB) == 0)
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
    *why = errno == ENOENT ? "it was removed during the run" : Reason(errno);
    return false;
  }
  if (static_cast<uint64_t>(now.st_dev) != file.Device || static_cast<uint64_t>(now.st_ino) != file.Inode) {
    *why = "it was replaced by another file during the run";
    return false;
  }
  return true;
}

// The new file gets the old one's owner (where this user may give it) and then its mode:
// changing the owner can clear the set-id bits, so the mode comes last.
bool TakeIdentity(int fd, const InPlaceFile& file, int* error) {
  if (fchown(fd, file.Owner, file.Group) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), file.Group);
  if (fchmod(fd, file.Mode & 07777) != 0) {
    *error = errno;
    return false;
  }
  return true;
}

// Writes what make makes into fd from its start; the length written in *length.
bool WriteMade(int fd, const ContentsMaker& make, off_t* length, int* error) {
  *length = 0;
  *error = 0;
  bool ok = make([&](BytesView piece) {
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
  bool ok = WriteMade(fd, make, &length, &error);
  if (ok && fsync(fd) != 0) ok = (error = errno, false);
  ok = ok && TakeIdentity(fd, *file, &error);
  if (!ok) *why = Reason(error);
  if (ok && !StillThere(*file, folder, base, why)) ok = false;
  if (ok && named.empty() && !NameTemporary(fd, folder, base, &named, &error)) {
    ok = false;
    *why = Reason(error);
  }
  if (ok && renameat(folder, named.c_str(), folder, base.c_str()) != 0) {
    ok = false;
    *why = Reason(errno);
  }
  if (!ok && !named.empty()) unlinkat(folder, named.c_str(), 0);
  if (ok) fsync(folder);
  close(fd);
  return ok;
}

// Hard links: the old text copied aside (and flushed) first, then the new one written over the
// file itself and only then cut to its length, so the file is never empty on the way. If
// that fails the old text is put back; the copy goes only once the file is whole again.
bool ReplaceThroughLinks(InPlaceFile* file, int folder, const std::string& base, const ContentsMaker& make,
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
  std::string aside;
  int copy = CreateTemporary(folder, base, AsideMarker, false, &aside, &error);
  if (copy < 0) {
    *why = "cannot copy it aside: " + Reason(error);
    close(out);
    return false;
  }
  if (!WriteAll(copy, file->Contents, 0, &error) || fsync(copy) != 0) {
    if (!error) error = errno;
    *why = "cannot copy it aside: " + Reason(error);
    close(copy);
    unlinkat(folder, aside.c_str(), 0);
    close(out);
    return false;
  }
  off_t length = 0;
  bool ok = WriteMade(out, make, &length, &error);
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
      *why += "; its old text is kept in " + aside;
    }
  }
  close(copy);
  if (whole) unlinkat(folder, aside.c_str(), 0);
  close(out);
  return ok;
}

}  // namespace

void CloseInPlaceHandle(intptr_t handle) { close(static_cast<int>(handle)); }

bool OpenInPlace(const char* path, InPlaceFile* file, std::string* why) {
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
  int fd = open(file->Target.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = Reason(errno);
    return false;
  }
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
  file->Device = static_cast<uint64_t>(status.st_dev);
  file->Inode = static_cast<uint64_t>(status.st_ino);
  file->Links = static_cast<uint64_t>(status.st_nlink);
  file->Mode = static_cast<uint32_t>(status.st_mode);
  file->Owner = static_cast<uint32_t>(status.st_uid);
  file->Group = static_cast<uint32_t>(status.st_gid);
  file->Contents.reserve(static_cast<size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = Reason(errno);
      return false;
    }
    if (n == 0) break;
    file->Contents.append(buffer, static_cast<size_t>(n));
  }
  return true;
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
  RemoveLeftovers(folder.Fd, base);
  if (file->Links > 1) return ReplaceThroughLinks(file, folder.Fd, base, make, why);
  return ReplaceByRename(file, folder.Fd, base, make, why);
}
