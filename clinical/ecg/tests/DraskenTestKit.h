// Scratch folders and outside tools of the ECG report engine's tests.
#pragma once

#include "base/Bstr.h"
#include "base/CString.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREFile.h"

#include <memory>

namespace draskentest {

std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string Narrow(const CString& text);
std::string Narrow(const _bstr_t& text);
// xmllint --xpath of the expression over the file.
std::string XPath(const std::filesystem::path& file, const std::string& expression);
// Runs the text under /usr/bin/python3 from a file in the folder; its output.
std::string Python(const std::filesystem::path& folder, const std::string& script);

// Leads I to V6 of `seconds` seconds at 500 samples per second, every sample at `level`
// (units of 5 uV).
void FillTwelveLeads(VyxREFile& file, int seconds, short level);
// The numbered lines of a tool's output, "key value ..." each, as numbers by key.
std::map<std::string, std::vector<double>> KeyedNumbers(const std::string& output);
// numpy's answers about a picture: the body runs with the picture's RGB pixels as `a` (ints)
// and colour(r, g, b) (a mask), out(key, values) (one answer line) and centres(indices) (the
// middles of runs of indices) at hand.
std::map<std::string, std::vector<double>> MeasurePicture(const std::filesystem::path& picture,
                                                          const std::string& body);
// The same for many pictures in one start of numpy (the first picture's folder holds the
// script); one set of answers per case, in order.
struct PictureCase {
    std::filesystem::path picture;
    std::string body;
};
std::vector<std::map<std::string, std::vector<double>>> MeasurePictures(const std::vector<PictureCase>& cases);

// A report file, a data source over it and a document in one of the stock designs.
struct Report {
    VyxREFile file;
    VyxREDataSource source;
    VyxREDocument document;
};
// A flat ten-second recording with filter texts and `diagnoses` statements, of which the first
// `commented` carry a comment, in the design, its data refreshed.
std::unique_ptr<Report> MakeReport(unsigned design, int diagnoses, int commented);

// Every page of the document printed to a PDF file; false when printing failed.
bool PrintToPdf(VyxREDocument& document, const std::filesystem::path& pdf);
// pdfinfo's page count; -1 when it has none.
int PdfPageCount(const std::filesystem::path& pdf);
// pdftotext's text of one page (from 1).
std::string PdfPageText(const std::filesystem::path& pdf, int page);
// The words of one page with their boxes (pdftotext -bbox) in millimetres of a report page of
// the size given, which printing fitted into the paper from its top-left corner.
struct PdfWord {
    std::string text;
    double x, y, right, bottom;
};
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, int page, double pageWidth, double pageHeight);

} // namespace draskentest
