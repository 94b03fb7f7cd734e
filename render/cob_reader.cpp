#include "render/cob_reader.h"

#include "common/field_readers.h"
#include "common/quantity_parse.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr std::string_view Header = "Caligari V00.01ALH";

class Lines {
public:
    explicit Lines(std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines_.emplace_back(line);
            start = end + 1;
        }
    }
    bool AtEnd() const { return next_ >= lines_.size(); }
    size_t Remaining() const { return AtEnd() ? 0 : lines_.size() - next_; }
    std::string Next() { return AtEnd() ? std::string() : std::string(lines_[next_++]); }
    std::string Peek() const { return AtEnd() ? std::string() : std::string(lines_[next_]); }
    void Skip(size_t n) { next_ = std::min(lines_.size(), next_ + n); }

private:
    std::vector<std::string_view> lines_; // into the text being parsed
    size_t next_ = 0;
};

float Word(std::string &line) {
    double v = PopWordNumber(line);
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

void SkipWords(std::string &line, int n) {
    for (int i = 0; i < n; ++i)
        PopWord(line);
}

// A count read as a number; nothing when it is negative, not whole or asks for more lines
// (linesPerItem each) than remain.
std::optional<size_t> Count(std::string &line, const Lines &lines, size_t linesPerItem) {
    double v = PopWordNumber(line);
    if (!(v >= 0) || v != std::floor(v))
        return std::nullopt;
    if (v * static_cast<double>(linesPerItem) > static_cast<double>(lines.Remaining()))
        return std::nullopt;
    return static_cast<size_t>(v);
}

int32_t ToLong(double v) {
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return -1; // out of any list: caught by the validation
    return static_cast<int32_t>(std::lround(v));
}

void ReadFrame(Lines &lines, std::string nameLine, std::string &name, ModelVector &center,
               ModelAxes &axes, ModelMatrix &transform) {
    PopWord(nameLine);
    name = PopWord(nameLine);
    std::string line = lines.Next();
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
void Pair(std::string word, float &a, float &b) {
    std::string first = NextField(word);
    a = Word(first);
    b = Word(word);
}

void ReadMaterial(Lines &lines, ModelMaterial &m) {
    std::string line = lines.Next();
    SkipWords(line, 1);
    m.Number = ToLong(PopWordNumber(line));
    line = lines.Next();
    SkipWords(line, 1);
    m.Shader = PopWord(line);
    SkipWords(line, 1);
    m.Facet = PopWord(line);
    line = lines.Next();
    SkipWords(line, 1);
    std::string rgb = PopWord(line);
    std::string r = NextField(rgb), g = NextField(rgb);
    m.Red = Word(r);
    m.Green = Word(g);
    m.Blue = Word(rgb);
    line = lines.Next();
    for (float *v : {&m.Alpha, &m.Ka, &m.Ks, &m.Exp, &m.Ior}) {
        SkipWords(line, 1);
        *v = Word(line);
    }
    line = lines.Peek();
    if (PopWord(line).starts_with("text")) {
        lines.Next();
        m.TexturePath = line.size() > 2 ? line.substr(2) : std::string();
    }
    line = lines.Peek();
    if (PopWord(line).starts_with("offs")) {
        lines.Next();
        Pair(PopWord(line), m.UOffset, m.VOffset);
        SkipWords(line, 1);
        Pair(PopWord(line), m.URepeats, m.VRepeats);
        SkipWords(line, 1);
        m.Flags = ToLong(PopWordNumber(line));
    }
}

bool ReadFaces(Lines &lines, std::string tagLine, ModelMesh &mesh) {
    SkipWords(tagLine, 1);
    std::optional<size_t> n = Count(tagLine, lines, 2);
    if (!n)
        return false;
    mesh.Faces.reserve(mesh.Faces.size() + *n);
    for (size_t i = 0; i < *n; ++i) {
        ModelFace face;
        std::string line = lines.Next();
        SkipWords(line, 2);
        double count = PopWordNumber(line);
        SkipWords(line, 1);
        face.Flags = ToLong(PopWordNumber(line));
        SkipWords(line, 1);
        face.Material = ToLong(PopWordNumber(line));
        std::string indices = lines.Next();
        // Each index token takes at least 5 characters ("<0,0>"), which bounds the count.
        if (!(count >= 0) || count > static_cast<double>(indices.size()) / 5.0 + 1.0)
            return false;
        for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
            std::string token = PopWord(indices);
            if (token.size() < 2)
                return false;
            std::string rest = token.substr(1);
            std::string v = NextField(rest);
            face.Vertices.push_back(ToLong(LeadingNumber(v)));
            face.TextureVertices.push_back(ToLong(LeadingNumber(rest)));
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
    std::string first = lines.Next();
    if (first.size() < Header.size() || !first.starts_with(Header))
        return std::nullopt;
    CobModel model;
    ModelPart *part = nullptr;
    ModelMesh *mesh = nullptr;
    while (!lines.AtEnd()) {
        std::string line = lines.Next();
        if (line.size() <= 4)
            break;
        const std::string tag = line.substr(0, 4);
        if (tag == "END ") {
            break;
        } else if (tag == "Name") {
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
                std::string l = lines.Next();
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
            lines.Skip(2);
            std::string l = lines.Next();
            SkipWords(l, 3);
            std::optional<size_t> k = Count(l, lines, 1);
            if (!k)
                return std::nullopt;
            lines.Skip(*k);
        } else if (tag == "PhAn") {
            if (!part)
                continue;
            std::string l = lines.Next();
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
                    if (textured &&
                        (t < 0 || static_cast<size_t>(t) >= mesh.TextureVertices.size()))
                        return false;
                }
            }
        }
    }
    return true;
}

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
