/*
 * Parses a COB model in text form into parts, meshes, materials and faces, and checks the result.
 * ParseCob tests the header, then walks the lines; the first four characters of a line choose how
 * it and the lines after it are consumed. Later blocks attach to the part or mesh that is open at
 * that point. One Lines object carries the position through the helpers, so each must consume
 * exactly the lines of its block. Face indexes are checked against their lists only by
 * ValidateCobModel, a separate step that the caller has to run.
 */
#include "render/cob_reader.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/quantity_parse.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr std::string_view Header = "Caligari V00.01ALH";

// The text's lines, taken one by one; the count of those left is known from the start, so that
// a count read from the file is checked before anything is reserved for it.
class Lines {
public:
    // Newlines plus one: "a\nb" counts as two lines, "a\nb\n" as three, the last one empty.
    explicit Lines(std::string_view text)
        : rest_(text), remaining_(size_t(std::count(text.begin(), text.end(), '\n')) + 1) {}
    bool AtEnd() const { return remaining_ == 0; }
    size_t Remaining() const { return remaining_; }
    // Past the end this gives an empty line instead of failing, so the block readers need no end
    // test.
    std::string_view Next() {
        std::string_view line = Peek();
        if (!AtEnd()) {
            const size_t end = rest_.find('\n');
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
            --remaining_;
        }
        return line;
    }
    std::string_view Peek() const {
        if (AtEnd())
            return {};
        std::string_view line = rest_.substr(0, rest_.find('\n'));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    void Skip(size_t n) {
        for (; n > 0 && !AtEnd(); --n)
            Next();
    }

private:
    std::string_view rest_; // into the text being parsed
    size_t remaining_;
};

// A number too large for a double reads as infinity, which every use below refuses (a count or
// an index) or reads as 0 (a coordinate or a material value).
double Number(const std::string &word) {
    try {
        return LeadingNumber(word);
    } catch (const OverflowError &) {
        return HUGE_VAL;
    }
}

double WordNumber(std::string_view &line) {
    return Number(PopWord(line));
}

float Word(std::string_view &line) {
    double v = WordNumber(line);
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

void SkipWords(std::string_view &line, int n) {
    for (int i = 0; i < n; ++i)
        PopWord(line);
}

// A count read as a number; nothing when it is negative, not whole or asks for more lines
// (linesPerItem each) than remain.
std::optional<size_t> Count(std::string_view &line, const Lines &lines, size_t linesPerItem) {
    double v = WordNumber(line);
    // The negated comparison also refuses NaN. Infinity passes this line and is refused by the
    // next test, being larger than any line count.
    if (!(v >= 0) || v != std::floor(v))
        return std::nullopt;
    // Compared as doubles, before the cast, so a huge value cannot overflow. With 2 lines per item
    // and 19 lines left, a count of 9 is taken and 10 is refused.
    if (v * static_cast<double>(linesPerItem) > static_cast<double>(lines.Remaining()))
        return std::nullopt;
    return static_cast<size_t>(v);
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3. NaN fails the range test
// as well and gives -1.
int32_t ToLong(double v) {
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return -1; // out of any list: caught by the validation
    return static_cast<int32_t>(std::lround(v));
}

// Consumes nine lines after the name line: the centre, three axes, one that is skipped and four
// matrix rows. The words skipped on the centre and axis lines stand before the numbers.
void ReadFrame(Lines &lines, std::string_view nameLine, std::string &name, ModelVector &center,
               ModelAxes &axes, ModelMatrix &transform) {
    PopWord(nameLine);
    name = PopWord(nameLine);
    std::string_view line = lines.Next();
    SkipWords(line, 1);
    for (float &c : center)
        c = Word(line);
    for (ModelVector &axis : axes) {
        line = lines.Next();
        SkipWords(line, 2);
        for (float &c : axis)
            c = Word(line);
    }
    lines.Skip(1);
    for (auto &row : transform) {
        line = lines.Next();
        for (float &c : row)
            c = Word(line);
    }
}

// "a,b" into two numbers.
void Pair(const std::string &word, float &a, float &b) {
    // For "0.5,2" NextField cuts off "0.5" for a and leaves "2" in rest for b.
    std::string_view rest = word;
    std::string first = NextField(rest);
    std::string_view firstView = first;
    a = Word(firstView);
    b = Word(rest);
}

// The first four lines are required, with a word to skip before each value. The texture and offset
// lines are optional, so they are peeked at and consumed only when their first word matches;
// otherwise the next block would lose its first line.
void ReadMaterial(Lines &lines, ModelMaterial &m) {
    std::string_view line = lines.Next();
    SkipWords(line, 1);
    m.Number = ToLong(WordNumber(line));
    line = lines.Next();
    SkipWords(line, 1);
    m.Shader = PopWord(line);
    SkipWords(line, 1);
    m.Facet = PopWord(line);
    line = lines.Next();
    SkipWords(line, 1);
    const std::string rgbWord = PopWord(line);
    std::string_view rgb = rgbWord;
    const std::string r = NextField(rgb), g = NextField(rgb);
    std::string_view rv = r, gv = g;
    m.Red = Word(rv);
    m.Green = Word(gv);
    m.Blue = Word(rgb);
    line = lines.Next();
    for (float *v : {&m.Alpha, &m.Ka, &m.Ks, &m.Exp, &m.Ior}) {
        SkipWords(line, 1);
        *v = Word(line);
    }
    line = lines.Peek();
    if (PopWord(line).starts_with("text")) {
        lines.Next();
        m.TexturePath = line.size() > 2 ? std::string(line.substr(2)) : std::string();
    }
    line = lines.Peek();
    if (PopWord(line).starts_with("offs")) {
        lines.Next();
        Pair(PopWord(line), m.UOffset, m.VOffset);
        SkipWords(line, 1);
        Pair(PopWord(line), m.URepeats, m.VRepeats);
        SkipWords(line, 1);
        m.Flags = ToLong(WordNumber(line));
    }
}

// A face takes two lines, one with its vertex count, flags and material and one with its index
// pairs, hence the 2 given to Count. A false result makes ParseCob refuse the whole file.
bool ReadFaces(Lines &lines, std::string_view tagLine, ModelMesh &mesh) {
    SkipWords(tagLine, 1);
    std::optional<size_t> n = Count(tagLine, lines, 2);
    if (!n)
        return false;
    // A file may repeat its "Faces" line many times: grow by doubling, never by the group alone.
    const size_t needed = mesh.Faces.size() + *n;
    if (needed > mesh.Faces.capacity())
        mesh.Faces.reserve(std::max(needed, 2 * mesh.Faces.capacity()));
    for (size_t i = 0; i < *n; ++i) {
        ModelFace face;
        std::string_view line = lines.Next();
        SkipWords(line, 2);
        double count = WordNumber(line);
        SkipWords(line, 1);
        face.Flags = ToLong(WordNumber(line));
        SkipWords(line, 1);
        face.Material = ToLong(WordNumber(line));
        std::string_view indices = lines.Next();
        // Each index token takes at least 5 characters ("<0,0>"), which bounds the count.
        if (!(count >= 0) || count > static_cast<double>(indices.size()) / 5.0 + 1.0)
            return false;
        face.Vertices.reserve(static_cast<size_t>(count));
        face.TextureVertices.reserve(static_cast<size_t>(count));
        for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
            const std::string token = PopWord(indices);
            // Catches a count that is slightly too high: "<0,0> <0,0> <0,0>" has 17 characters, so
            // the bound above lets 4 through, and the missing fourth token is refused here.
            if (token.size() < 2)
                return false;
            // "<3,7>" loses its "<", then gives 3 as the vertex; the rest, "7>", is read by its
            // leading number as texture vertex 7.
            std::string_view rest = std::string_view(token).substr(1);
            const std::string v = NextField(rest);
            face.Vertices.push_back(ToLong(Number(v)));
            face.TextureVertices.push_back(ToLong(Number(std::string(rest))));
        }
        mesh.Faces.push_back(std::move(face));
    }
    return true;
}

ModelAxes IdentityAxes() {
    return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}
ModelMatrix IdentityMatrix() {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

} // namespace

std::optional<CobModel> ParseCob(std::string_view text) {
    Lines lines(text);
    std::string_view first = lines.Next();
    if (first.size() < Header.size() || !first.starts_with(Header))
        return std::nullopt;
    CobModel model;
    // Both point into lists that grow. Each is set again where its list gets a new element, and a
    // new group clears mesh, so neither is left pointing at moved storage.
    ModelPart *part = nullptr;
    ModelMesh *mesh = nullptr;
    while (!lines.AtEnd()) {
        std::string_view line = lines.Next();
        // A line of four characters or fewer, a blank one included, ends the parse without an
        // error, and what was read so far is kept.
        if (line.size() <= 4)
            break;
        const std::string_view tag = line.substr(0, 4);
        if (tag == "END ") {
            break;
        } else if (tag == "Name") {
            // The innermost open object takes the frame. With none open, only this line is passed
            // over and the loop goes on with the next.
            if (mesh)
                ReadFrame(lines, line, mesh->Name, mesh->Center, mesh->Axes, mesh->Transform);
            else if (part)
                ReadFrame(lines, line, part->Name, part->Center, part->Axes, part->Transform);
        } else if (tag == "Unit") {
            if (part)
                lines.Skip(1);
        } else if (tag == "Worl" || tag == "Text") {
            if (!mesh)
                continue;
            SkipWords(line, 2);
            std::optional<size_t> n = Count(line, lines, 1);
            if (!n)
                return std::nullopt;
            for (size_t i = 0; i < *n; ++i) {
                std::string_view l = lines.Next();
                if (tag == "Worl") {
                    ModelVector v;
                    for (float &c : v)
                        c = Word(l);
                    mesh->Vertices.push_back(v);
                } else {
                    std::array<float, 2> uv;
                    for (float &c : uv)
                        c = Word(l);
                    mesh->TextureVertices.push_back(uv);
                }
            }
        } else if (tag == "Face") {
            if (mesh && !ReadFaces(lines, line, *mesh))
                return std::nullopt;
        } else if (tag == "Mat1") {
            if (mesh)
                ReadMaterial(lines, mesh->Materials.emplace_back());
        } else if (tag == "PolH") {
            // A mesh with no group before it gets a part of its own. The Name lines that follow go
            // to the mesh, so the part's frame must be set here.
            if (!part) {
                part = &model.Parts.emplace_back();
                part->Axes = IdentityAxes();
                part->Transform = IdentityMatrix();
            }
            mesh = &part->Meshes.emplace_back();
        } else if (tag == "Grou") {
            part = &model.Parts.emplace_back();
            mesh = nullptr;
        } else if (tag == "Lght") {
            if (part)
                lines.Skip(12);
        } else if (tag == "Chan") {
            if (!part)
                continue;
            // The fourth word of the third line after the tag tells how many more lines to pass
            // over.
            lines.Skip(2);
            std::string_view l = lines.Next();
            SkipWords(l, 3);
            std::optional<size_t> k = Count(l, lines, 1);
            if (!k)
                return std::nullopt;
            lines.Skip(*k);
        } else if (tag == "PhAn") {
            if (!part)
                continue;
            std::string_view l = lines.Next();
            // Only a part takes the centre of mass; with a mesh open the line is still consumed,
            // to keep the position in step.
            if (!mesh) {
                SkipWords(l, 1);
                for (float &c : part->CenterOfMass)
                    c = Word(l);
            }
            lines.Skip(12);
        }
    }
    if (model.Parts.empty())
        return std::nullopt;
    return model;
}

// Has to pass before faces are used to index the lists. The empty-materials test precedes
// FaceMaterial, which needs at least one. A mesh without faces passes with its other lists
// unchecked.
bool ValidateCobModel(const CobModel &model) {
    for (const ModelPart &part : model.Parts) {
        for (const ModelMesh &mesh : part.Meshes) {
            if (mesh.Faces.empty())
                continue;
            if (mesh.Materials.empty())
                return false;
            for (const ModelFace &face : mesh.Faces) {
                if (face.Vertices.empty() || face.TextureVertices.size() != face.Vertices.size())
                    return false;
                bool textured = !FaceMaterial(mesh, face).TexturePath.empty();
                for (size_t k = 0; k < face.Vertices.size(); ++k) {
                    int32_t v = face.Vertices[k], t = face.TextureVertices[k];
                    if (v < 0 || static_cast<size_t>(v) >= mesh.Vertices.size())
                        return false;
                    // A face without a texture may carry any texture index, even the -1 that
                    // ToLong gives for a bad number.
                    if (textured &&
                        (t < 0 || static_cast<size_t>(t) >= mesh.TextureVertices.size()))
                        return false;
                }
            }
        }
    }
    return true;
}

// Tries position n first, then searches by number from the end. With materials numbered 0, 1, 1 a
// face of material 1 gets position 1; with 5, 5 a face of material 5 gets the last one. Without a
// match the first material serves, so the list must not be empty.
const ModelMaterial &FaceMaterial(const ModelMesh &mesh, const ModelFace &face) {
    int32_t n = face.Material;
    if (n >= 0 && static_cast<size_t>(n) < mesh.Materials.size() && mesh.Materials[n].Number == n)
        return mesh.Materials[n];
    for (size_t i = mesh.Materials.size(); i-- > 0;)
        if (mesh.Materials[i].Number == n)
            return mesh.Materials[i];
    return mesh.Materials.front();
}

} // namespace tarvo
