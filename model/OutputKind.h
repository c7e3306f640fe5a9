#pragma once
// The kinds of file the programs write, and why a file already at the chosen
// place may not be replaced by one of them: codes that each face words in
// its own language.

namespace velmora {

enum class OutputKind {
  Csv,     // a search's table
  Pdf,     // the report to print
  Html,    // the report as a page
  Svg,     // the plots
  Png,     // the plots as an image
  Design,  // a design file or the settings file
};

enum class OutputRefusal {
  WrongExtension,  // the name does not end in the kind's extension
  OtherKind,       // a file of another kind is there
  Database,        // the core database is there, under this name or through a link
  Unreadable,      // a file is there that cannot be read to see what it holds
};

}  // namespace velmora
