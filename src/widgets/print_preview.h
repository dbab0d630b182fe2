#pragma once
// Print previews open on the top of the first page at a size that can be read.
class QPrintPreviewDialog;
class QPrintPreviewWidget;

// Scrolls preview to the top of its first page (a tall page would otherwise
// show its middle, where a receipt holds no text).
void ShowPageTop(QPrintPreviewWidget* preview);
// Opens dialog maximised; once shown, its page at actual size (100 %), or at
// the window's width where the page is wider than the window, showing the top
// of the first page. Call before exec().
void OpenReadable(QPrintPreviewDialog* dialog);
