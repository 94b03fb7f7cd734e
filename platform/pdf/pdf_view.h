// The PDF viewer control: loads a document, says whether that worked and shows its pages.
#pragma once

#include <QWidget>
#include <string>

namespace tarvo {

class PdfView : public QWidget {
public:
    // A viewer inside parent; nullptr when no viewer is built in.
    static PdfView *Create(QWidget *parent);
    ~PdfView() override;

    // True when the file was read as a PDF document.
    bool LoadFile(const std::string &path);
    int PageCount() const;

    struct Impl;

private:
    explicit PdfView(QWidget *parent);
    Impl *impl_ = nullptr;
};

bool PdfViewerBuiltIn();

} // namespace tarvo
