// qpdf without its old smart pointer: std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string_view>

#include "console/posix/posix_io.h"
#include "printout/file_io.h"
#include "printout/pdf.h"

namespace printout {

namespace {

using console::UniqueFd;

// How long a printout waits for another one to the same folder.
constexpr int kLockWaitMs = 5000, kLockPollMs = 20;

std::string SystemReason(int err) { return std::strerror(err); }

// The new file while it is being made, for RemovePendingPdfTemp: the
// folder's descriptor and the name in it, set and cleared with the
// signals held back, so a handler sees either no file or the whole name.
int pendingFolder = -1;
char pendingName[256];

class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

void ForgetPending() {
  SignalsHeld held;
  pendingFolder = -1;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The pages of `addition` after those of `existing`, as a new PDF; "" or
// why the existing file cannot be extended.
std::string Merge(const std::string& name, const std::string& existing, const std::string& addition,
                  std::string& merged) {
  // A PDF may have a few bytes before its header, never more than 1024.
  if (existing.substr(0, 1024).find("%PDF-") == std::string::npos) return "neni soubor PDF";
  try {
    QPDF doc;
    doc.setSuppressWarnings(true);
    // A damaged file is refused rather than rebuilt: rebuilding may drop
    // pages that were printed earlier.
    doc.setAttemptRecovery(false);
    doc.processMemoryFile(name.c_str(), existing.data(), existing.size());
    if (doc.isEncrypted()) return "PDF je sifrovane";
    QPDF add;
    add.processMemoryFile("report", addition.data(), addition.size());
    QPDFPageDocumentHelper pages(doc);
    for (auto& page : QPDFPageDocumentHelper(add).getAllPages()) pages.addPage(page, false);
    QPDFWriter writer(doc);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    merged.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception&) {
    return "PDF nelze doplnit (poskozeny soubor)";
  }
  return {};
}

// The file's folder and its name there.
struct Place {
  std::string dir;
  std::string base;
};

// "" or why the path names no file that could be appended to.
std::string PlaceOf(const std::string& path, Place& place) {
  if (path.empty()) return SystemReason(ENOENT);
  const std::size_t slash = path.find_last_of('/');
  place.dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  place.base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (place.base.empty()) return SystemReason(EISDIR);
  return {};
}

// Printouts to one folder take turns, so two programs appending to the
// same file at once cannot lose each other's pages. Anyone who may read
// the folder may lock it, so the wait is bounded: a lock held for ever
// elsewhere (in /tmp, say) fails the printout instead of hanging it.
std::string LockFolder(const std::string& dir, UniqueFd& folder) {
  folder = UniqueFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return SystemReason(errno);
  for (int waited = 0; ::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0; waited += kLockPollMs) {
    if (errno != EWOULDBLOCK && errno != EINTR) return SystemReason(errno);
    if (waited >= kLockWaitMs) return "slozka je zamcena jinym tiskem";
    ::usleep(kLockPollMs * 1000);
  }
  return {};
}

// The earlier file: its bytes, and the mode the new one takes.
struct Earlier {
  std::string bytes;
  bool exists = false;  // an empty file holds no earlier printout
  mode_t mode = 0;
};

// The earlier file is read through the descriptor that was checked: a
// regular file reached without following a symbolic link (a link could
// lead the printout into someone else's file). It must be writable to us,
// as appending to it would need. "" when it is read or is not there.
std::string ReadEarlier(int folder, const std::string& base, Earlier& earlier) {
  struct stat seen {};
  if (::fstatat(folder, base.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::string() : SystemReason(errno);
  if (S_ISLNK(seen.st_mode)) return "je symbolicky odkaz";
  if (!S_ISREG(seen.st_mode)) return "neni obycejny soubor";
  UniqueFd file(
      ::openat(folder, base.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return SystemReason(errno);
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) return SystemReason(errno);
  if (!S_ISREG(st.st_mode) || st.st_ino != seen.st_ino || st.st_dev != seen.st_dev)
    return "neni obycejny soubor";
  if (const int err = ReadAll(file.Get(), earlier.bytes)) return SystemReason(err);
  earlier.exists = !earlier.bytes.empty();
  earlier.mode = st.st_mode & 0777;
  return {};
}

// mkstemp with the signals held, so that RemovePendingPdfTemp finds either
// no name or the whole of it (from nameAt on: the name in the folder); 0 or
// the errno.
int MakeTemp(int folder, std::string& temp, std::size_t nameAt, UniqueFd& out) {
  SignalsHeld held;
  out = UniqueFd(::mkstemp(temp.data()));
  if (out.Get() < 0) return errno;
  const std::size_t n = temp.copy(pendingName, sizeof pendingName - 1, nameAt);
  pendingName[n] = '\0';
  pendingFolder = folder;
  return 0;
}

// All of bytes on the disk, in the mode given; 0 or the errno.
int WriteWhole(UniqueFd& out, mode_t mode, const std::string& bytes) {
  if (::fchmod(out.Get(), mode) != 0) return errno;
  if (const int err = console::WriteAll(out.Get(), bytes)) return err;
  if (::fsync(out.Get()) != 0) return errno;
  return out.Close();
}

// The new file is made beside the old one and takes its name only when
// it is complete; a file not completed is removed.
std::string Replace(int folder, const Place& place, mode_t mode, const std::string& bytes) {
  std::string temp = place.dir + "/." + place.base.substr(0, 200) + ".XXXXXX";
  UniqueFd out;
  if (const int err = MakeTemp(folder, temp, place.dir.size() + 1, out)) return SystemReason(err);
  const std::string tempBase = temp.substr(place.dir.size() + 1);
  int err = WriteWhole(out, mode, bytes);
  if (err == 0 && ::renameat(folder, tempBase.c_str(), folder, place.base.c_str()) != 0)
    err = errno;
  ForgetPending();
  if (err != 0) {
    ::unlinkat(folder, tempBase.c_str(), 0);
    return SystemReason(err);
  }
  ::fsync(folder);  // the new name on disk too; the file is whole either way
  return {};
}

}  // namespace

std::string AppendPdfFile(const std::string& path, const std::string& pdf) {
  Place place;
  if (std::string why = PlaceOf(path, place); !why.empty()) return why;
  UniqueFd folder;
  if (std::string why = LockFolder(place.dir, folder); !why.empty()) return why;
  Earlier earlier;
  earlier.mode = 0644 & ~CurrentUmask();  // for a new file
  if (std::string why = ReadEarlier(folder.Get(), place.base, earlier); !why.empty()) return why;
  std::string merged;
  if (earlier.exists) {
    if (std::string why = Merge(path, earlier.bytes, pdf, merged); !why.empty()) return why;
  }
  return Replace(folder.Get(), place, earlier.mode, earlier.exists ? merged : pdf);
}

void RemovePendingPdfTemp() {
  // A signal after the rename finds the name gone: nothing is removed.
  if (pendingFolder >= 0) ::unlinkat(pendingFolder, pendingName, 0);
}

}  // namespace printout
