#pragma once
// One print on a page printer: paints the job and tells whether it went out.
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

// Paints on printer with paint (which starts any further pages itself). Empty
// when the job went out, and always when printer is a preview's; else the
// printer message's details (PrintFailureDetails): the printer, or the file,
// and why it did not take the job, in the print spooler's words where it
// refused it.
QString PrintPages(QPrinter* printer, const std::function<void(QPainter&)>& paint);
