// The Qt PDF side of the PDF viewer control, built as a module of its own.
#include "platform/pdf/pdf_module.h"

#include <QLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QString>

namespace tarvo {

namespace {

class QtPdfPages final : public PdfPages {
public:
    explicit QtPdfPages(QWidget *host)
        : document_(new QPdfDocument(host)), view_(new QPdfView(host)) {
        view_->setPageMode(QPdfView::PageMode::MultiPage);
        view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        view_->setDocument(document_);
        if (host->layout())
            host->layout()->addWidget(view_);
    }
    // The document and the view go with the host.
    bool Load(const std::string &path) override {
        return document_->load(QString::fromStdString(path)) == QPdfDocument::Error::None &&
               document_->pageCount() > 0;
    }
    int PageCount() const override { return document_->pageCount(); }

private:
    QPdfDocument *document_;
    QPdfView *view_;
};

} // namespace

} // namespace tarvo

extern "C" __attribute__((visibility("default"))) tarvo::PdfPages *TarvoMakePdfPages(QWidget *host) {
    return new tarvo::QtPdfPages(host);
}
