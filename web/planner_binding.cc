// Placeholder binding until the planning core lands.
#include <string>

namespace {
std::string texts[6];
}

extern "C" int web_plan(const char* n, const char*, const char*, const char*, const char*,
                        const char*, const char*, int) {
  std::string s = n;
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) {
    texts[5] = "[{\"field\":\"n\",\"message\":\"N must be a whole number of 2 or more\"}]";
    return 2;
  }
  texts[0] = "{\"divisions\": " + s + "}\n";
  texts[1] = "console " + s + "\n";
  texts[2] = "table\n";
  for (int i = 0; i < 2000; ++i) texts[2] += "  " + std::to_string(i) + "  A1\n";
  texts[3] = "csv\n";
  texts[4] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"50mm\" viewBox=\"0 0 100 50\"><circle cx=\"25\" cy=\"25\" r=\"20\" fill=\"none\" stroke=\"black\"/></svg>\n";
  return 0;
}

extern "C" const char* web_text(int what) { return texts[what].c_str(); }
