// The check of a workbook's zip archive, on archives made here member by
// member: whole ones pass, and every way a full disk or a cut file can spoil
// one is caught.
#if defined(DURVO_HAVE_XLSXWRITER)

#include "platform/zip_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace durvo {
namespace {

struct Member {
  std::string name;
  std::string data;
  bool deflated = false;
  // Spoils the directory's word on the member.
  std::uint32_t crc_off_by = 0;
  std::uint32_t size_off_by = 0;
};

void Put(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i));
}

std::string RawDeflate(const std::string& data) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                         -MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  std::string packed(deflateBound(&stream, static_cast<uLong>(data.size())),
                     '\0');
  stream.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

// A zip archive as libxlsxwriter lays one out: the members, their
// directory, the end record, no comment.
std::string Zip(const std::vector<Member>& members) {
  std::string zip;
  std::string directory;
  for (const Member& member : members) {
    const std::string body =
        member.deflated ? RawDeflate(member.data) : member.data;
    const auto crc = static_cast<std::uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(member.data.data()),
        static_cast<uInt>(member.data.size())));
    const auto offset = static_cast<std::uint32_t>(zip.size());
    const std::uint32_t method = member.deflated ? 8 : 0;
    Put(zip, 0x04034b50, 4);
    Put(zip, 20, 2);
    Put(zip, 0, 2);
    Put(zip, method, 2);
    Put(zip, 0, 2);
    Put(zip, 0x21, 2);
    Put(zip, crc, 4);
    Put(zip, static_cast<std::uint32_t>(body.size()), 4);
    Put(zip, static_cast<std::uint32_t>(member.data.size()), 4);
    Put(zip, static_cast<std::uint32_t>(member.name.size()), 2);
    Put(zip, 0, 2);
    zip += member.name + body;

    Put(directory, 0x02014b50, 4);
    Put(directory, 20, 2);
    Put(directory, 20, 2);
    Put(directory, 0, 2);
    Put(directory, method, 2);
    Put(directory, 0, 2);
    Put(directory, 0x21, 2);
    Put(directory, crc + member.crc_off_by, 4);
    Put(directory, static_cast<std::uint32_t>(body.size()), 4);
    Put(directory,
        static_cast<std::uint32_t>(member.data.size()) + member.size_off_by,
        4);
    Put(directory, static_cast<std::uint32_t>(member.name.size()), 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 4);
    Put(directory, offset, 4);
    directory += member.name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put(zip, 0x06054b50, 4);
  Put(zip, 0, 2);
  Put(zip, 0, 2);
  Put(zip, static_cast<std::uint32_t>(members.size()), 2);
  Put(zip, static_cast<std::uint32_t>(members.size()), 2);
  Put(zip, static_cast<std::uint32_t>(directory.size()), 4);
  Put(zip, directory_offset, 4);
  Put(zip, 0, 2);
  return zip;
}

const std::string kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"x\"><sheetData><row r=\"1\"/></sheetData>"
    "</worksheet>\n";

TEST(ZipCheckTest, PassesWholeArchivesAndCatchesSpoiledOnes) {
  const std::string whole_zip =
      Zip({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
           {"xl/worksheets/sheet1.xml", kSheet, /*deflated=*/true},
           {"docProps/thumbnail.bin", std::string("\x01\x02<x", 4)}});
  struct Case {
    const char* name;
    std::string zip;
    int error;  // 0: whole
  };
  const std::string cut_sheet = kSheet.substr(0, kSheet.size() - 14);
  const Case cases[] = {
      {"whole, stored, deflated, an empty root, a member no XML", whole_zip, 0},
      {"a big member, deflated",
       Zip({{"xl/worksheets/sheet1.xml",
             "<worksheet>" + std::string(300'000, 'r') + "</worksheet>",
             true}}),
       0},
      {"an XML member cut short, stored",
       Zip({{"xl/worksheets/sheet1.xml", cut_sheet}}), kWorkbookIncomplete},
      {"an XML member cut short, deflated",
       Zip({{"xl/worksheets/sheet1.xml", cut_sheet, true}}),
       kWorkbookIncomplete},
      {"a member with no root element", Zip({{"xl/styles.xml", ""}}),
       kWorkbookIncomplete},
      {"a checksum that does not agree",
       Zip({{"xl/worksheets/sheet1.xml", kSheet, true, 1}}),
       kWorkbookIncomplete},
      {"a size that does not agree",
       Zip({{"xl/worksheets/sheet1.xml", kSheet, true, 0, 7}}),
       kWorkbookIncomplete},
      {"the archive cut in its middle",
       whole_zip.substr(0, whole_zip.size() / 2), kWorkbookIncomplete},
      {"a comment, as the tool's mark",
       whole_zip.substr(0, whole_zip.size() - 2) + std::string("\x02\x00xy", 4),
       0},
      {"a comment shorter than it says",
       whole_zip.substr(0, whole_zip.size() - 2) + std::string("\x05\x00xy", 4),
       kWorkbookIncomplete},
      {"bytes after the end", whole_zip + "xy", kWorkbookIncomplete},
      {"no archive at all", "a letter, not a workbook", kWorkbookIncomplete},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFile("book.xlsx", c.zip);
    const Status checked =
        CheckZipMembers(FileSystem::Default(), "book.xlsx", "mappe.xlsx");
    EXPECT_EQ(checked.error(), c.error);
    if (!checked.ok()) {
      EXPECT_EQ(checked.file(), "mappe.xlsx");
    }
  }
}

}  // namespace
}  // namespace durvo

#endif  // DURVO_HAVE_XLSXWRITER
