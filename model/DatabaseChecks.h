#pragma once
// Why the core database refuses an entry, or refuses to be rewritten: the
// database's checks and the words the window says about them share these.

namespace velmora {

// Why an entry would break the file's structure: a "[" or "]" in the name, or
// in a value; a CR or LF anywhere (LineBreak also covers a NUL byte, which
// ends a value).
enum class EntryRefusal { None, NameBrackets, ValueBrackets, LineBreak };

// Why the file must not be rewritten now, so that nothing it holds is lost
// (see CoreDatabase::AdditionGuard).
enum class DatabaseGuard { None, ReadOnly, NotLoaded, NotCp1251, OpenBracket };

}  // namespace velmora
