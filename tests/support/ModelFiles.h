#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <memory>

struct aiScene;

// Model files for the tests and benchmarks of the model reader, made here
// from scenes built in code and written through assimp's exporters (never
// from anyone's sample files). A scene is built in the viewer's axes and
// units (Y up, metres); write() turns it into what each format's files
// hold by convention, so that a reader that converts correctly gives the
// scene back as it was built:
// - glTF, OBJ: Y up, metres, as built;
// - STL, PLY: Z up (the scanners' and 3D printers' convention);
// - FBX: centimetres (UnitScaleFactor 1), Y up; FbxZUp also Z up, said in
//   its axis settings; FbxMetres in metres (UnitScaleFactor 100);
// - COLLADA: Y up, said in <up_axis>, in metres; ColladaZUp Z up, said
//   so; ColladaCentimetres in centimetres, said in <unit>.
namespace modelfiles {

enum class Format {
    Glb,        // glTF 2.0 binary, buffers and images in its binary chunk
    Gltf,       // glTF 2.0 JSON, with its buffer in a .bin and images beside it
    Obj,        // OBJ with its .mtl
    Ply,        // PLY text
    PlyBinary,  // PLY binary (little-endian)
    Stl,        // STL text
    StlBinary,  // STL binary
    Fbx,        // FBX binary
    FbxZUp,     // FBX binary whose axis settings say Z up
    FbxMetres,  // FBX binary in metres, UnitScaleFactor 100
    Collada,    // COLLADA, Y up
    ColladaZUp, // COLLADA, Z up
    ColladaCentimetres, // COLLADA, Y up, <unit meter="0.01">
};

QList<Format> allFormats();
// A short name for test rows: "glb", "gltf", "obj", "ply", "ply binary", ...
QString formatName(Format format);
// The file name suffix, without the dot.
QString suffix(Format format);
// What the format keeps of a scene's nodes: glTF, FBX and COLLADA keep each
// node with its name and transform; OBJ keeps one named group per mesh, its
// transform baked into the positions; STL and PLY keep one nameless mesh.
enum class Keeps { Nodes, Groups, OneMesh };
Keeps keeps(Format format);
// The file's up axis, in the file's own coordinates.
QVector3D upAxis(Format format);
// How many of the file's units make one metre: 100 for FBX (but FbxMetres)
// and ColladaCentimetres, else 1.
float unitsPerMetre(Format format);

// The exporters' own faults that write() works round, checked in assimp 5.2:
// the binary FBX exporter ends no nested record list with its null record,
// which assimp's FBX reader then refuses, so write() adds them. The glb2
// exporter embeds images in the binary chunk as glTF wants; the COLLADA
// exporter writes embedded images as files beside the model and drops the
// diffuse colour of a textured material.

// The scenes. Every mesh has positions, normals and one material.
// A unit cube (side 1) with flat, split normals (24 vertices, 12 triangles),
// mesh "CubeMesh" in node "Cube", one unit above the origin; its material's
// diffuse colour is cubeColor().
std::unique_ptr<aiScene> cube();
QVector3D cubeCenter();
// r, g, b; alpha 1.
QVector3D cubeColor();

// Three named nodes, one mesh each (a cube of side 1 at each node's origin):
// "Base" at the origin; "Arm" at (3, 0, 0), turned 90 degrees about Y;
// "Hand", a child of "Arm", at (0, 2, 0) in Arm's space, scaled by 0.5.
// In the file's order: Base, Arm, Hand.
std::unique_ptr<aiScene> namedNodes();
QStringList namedNodesNames();
// Each node's origin in the scene, in that order.
QList<QVector3D> namedNodesCenters();

// `count` cubes of side 0.5, 12 triangles each, named "Object 0" and up,
// on a square grid one unit apart in X and Z.
std::unique_ptr<aiScene> objectGrid(int count);

// One mesh, "Grid", of at least `triangles` triangles (rounded up to a
// whole square of quads) in the XZ plane, 10 units square, with shared
// vertices and texture coordinates.
std::unique_ptr<aiScene> triangleGrid(int triangles);
// The triangles triangleGrid(triangles) really has.
int triangleGridCount(int triangles);

// A card (one quad, 2 triangles, side 1 in the XY plane) whose material has
// base colour cardColor() and a base colour texture of cardImage():
// embedded in the file (`*0`), a file beside it named cardTextureName(), or
// that file's name with no file written.
enum class Texture { Embedded, External, Missing };
std::unique_ptr<aiScene> texturedCard(Texture texture);
QString cardTextureName();
QVector3D cardColor();
// 4 x 2 pixels, each its own colour, top row first.
QImage cardImage();
// The PNG bytes of cardImage().
QByteArray cardPng();

// Writes the scene as `format` to `path` (and, for Gltf, its .bin beside it;
// for Obj its .mtl; for an External card, its image). False with `error` set
// when the exporter fails.
bool write(const aiScene &scene, Format format, const QString &path, QString *error);

} // namespace modelfiles
