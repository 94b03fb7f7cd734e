/*
 * Wraps the module's pages in a widget: Create looks up the maker, builds the widget with its
 * layout and lets the maker fill it; loading and counting then pass straight through to the pages.
 */
#include "platform/pdf/pdf_view.h"

#include "common/library_binder.h"
#include "platform/pdf/pdf_module.h"

#include <QVBoxLayout>
#include <memory>

namespace tarvo {

std::string PdfModule = "libTarvoPdf.so";

namespace {

MakePdfPagesFn *PagesMaker() {
    return reinterpret_cast<MakePdfPagesFn *>(ModuleEntry(PdfModule, kMakePdfPages));
}

} // namespace

bool PdfViewerBuiltIn() { return PagesMaker() != nullptr; }

struct PdfView::Impl {
    std::unique_ptr<PdfPages> pages;
};

PdfView *PdfView::Create(QWidget *parent) {
    MakePdfPagesFn *make = PagesMaker();
    if (!make)
        return nullptr;
    auto *view = new PdfView(parent);
    // The maker runs after the constructor because it adds its view to the layout made there;
    // without one the view would not follow the widget's size.
    view->impl_->pages.reset(make(view));
    return view;
}

PdfView::PdfView(QWidget *parent) : QWidget(parent), impl_(new Impl) {
    setObjectName("PDF");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

PdfView::~PdfView() { delete impl_; }

bool PdfView::LoadFile(const std::string &path) { return impl_->pages->Load(path); }

int PdfView::PageCount() const { return impl_->pages->PageCount(); }

} // namespace tarvo
