#pragma once
// One print on a page printer: paints the job and tells whether it went out.
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

// Paints on printer with paint (which starts any further pages itself). Empty
// when the job went out, and always when printer is a preview's; else the
// printer message's details (PrintFailureDetails): the printer, or the file,
// and why the job does not come out (the file cannot be written, the queue
// refuses it or holds it stopped), in the shop's words and then the system's.
QString PrintPages(QPrinter* printer, const std::function<void(QPainter&)>& paint);
