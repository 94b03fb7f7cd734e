#include "platform/pdf/pdf_view.h"

#include <QVBoxLayout>

#ifdef TARVO_HAVE_PDF
#include <QPdfDocument>
#include <QPdfView>
#endif

namespace tarvo {

#ifdef TARVO_HAVE_PDF

bool PdfViewerBuiltIn() { return true; }

struct PdfView::Impl {
    QPdfDocument *document = nullptr;
    QPdfView *view = nullptr;
};

PdfView *PdfView::Create(QWidget *parent) { return new PdfView(parent); }

PdfView::PdfView(QWidget *parent) : QWidget(parent), impl_(new Impl) {
    setObjectName("PDF");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    impl_->document = new QPdfDocument(this);
    impl_->view = new QPdfView(this);
    impl_->view->setPageMode(QPdfView::PageMode::MultiPage);
    impl_->view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    impl_->view->setDocument(impl_->document);
    layout->addWidget(impl_->view);
}

PdfView::~PdfView() { delete impl_; }

bool PdfView::LoadFile(const std::string &path) {
    return impl_->document->load(QString::fromStdString(path)) == QPdfDocument::Error::None &&
           impl_->document->pageCount() > 0;
}

int PdfView::PageCount() const { return impl_->document->pageCount(); }

#else

bool PdfViewerBuiltIn() { return false; }

struct PdfView::Impl {};
PdfView *PdfView::Create(QWidget *) { return nullptr; }
PdfView::PdfView(QWidget *parent) : QWidget(parent) {}
PdfView::~PdfView() = default;
bool PdfView::LoadFile(const std::string &) { return false; }
int PdfView::PageCount() const { return 0; }

#endif

} // namespace tarvo
