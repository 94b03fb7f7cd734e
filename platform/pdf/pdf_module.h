// Between PdfView and its Qt PDF side, a module beside the program that the first viewer
// loads: linked into the program, Qt PDF and the libraries it brings cost every start.
#pragma once

#include <string>

class QWidget;

namespace tarvo {

// The document and page view of one viewer, made by the module inside a host widget.
class PdfPages {
public:
    virtual ~PdfPages() = default;
    // True when the file was read as a PDF document with at least one page.
    virtual bool Load(const std::string &path) = 0;
    virtual int PageCount() const = 0;
};

// The module's export: the pages, their widgets children of host and filling it.
inline constexpr char kMakePdfPages[] = "TarvoMakePdfPages";
using MakePdfPagesFn = PdfPages *(QWidget *host);

// The module's file, relative to the program folder; tests point it elsewhere.
extern std::string PdfModule;

} // namespace tarvo
