#pragma once
// Whether every file of a generated site is in the encoding it declares, as a server and a
// browser read it: an ASP page (with its includes) in the code page of its @ directive, or UTF-8
// where a file starts with the UTF-8 mark, which must then agree with the directive; an XML file
// in the encoding of its declaration; any other text file UTF-8 after the mark, or plain ASCII.
#include <filesystem>
#include <string>
#include <vector>

namespace vantorel::test::site {

// The files of the site (images aside) that are not in the encoding they declare, each with why;
// empty when all are.
std::vector<std::string> filesNotInTheirEncoding(const std::filesystem::path& site);

// The code page the @ directive of the page, its includes expanded, names; 0 when it has none.
int declaredCodePage(const std::filesystem::path& page);

}  // namespace vantorel::test::site
