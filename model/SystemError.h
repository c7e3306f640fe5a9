#pragma once
// What kind of operating-system error stopped a read, a write or a lock, so
// that a message can name it in the user's words; the system's own text
// goes beside it as a detail.

namespace velmora {

enum class SystemErrorKind {
  Other,               // none of those below: only the system's text tells
  PermissionDenied,    // no right to read, write or create it
  NoSuchFile,          // no such file, or a folder on its way is missing
  IsFolder,            // a folder where a file was meant
  NameTooLong,         // the name, or one part of it, is longer than the file system takes
  NoSpace,             // the disk or the user's quota is full
  ReadOnlyFileSystem,  // mounted read-only
  Busy,                // in use, or locked, by another program
};

// Why the lock file beside the core database could not be used.
enum class LockFileProblem {
  Link,        // it is a symbolic link: never followed, nothing is created where it leads
  NotRegular,  // a folder, a device or a FIFO
  Unreadable,  // it is there but cannot be opened
  Held,        // another program holds the lock and does not let it go
  Failed,      // it could not be made (e.g. a read-only folder): the system's error says why
};

}  // namespace velmora
