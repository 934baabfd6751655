#pragma once

#include "Mesh.h"
#include "Prism.h"
#include "TextureAtlas.h"

#include <QVector>

// A small gabled house: green walls on a grey plinth, a red roof with a grey
// ridge, a grey chimney, a door and yellow windows with grey frames. The
// ridge runs along x; the door faces +z. It stands on y = 0 and its chimney
// top is the highest point.
class HouseModel
{
public:
    HouseModel();

    Mesh mesh() const;
    // One grown hull per group of parts (body, roof, chimney): a closed
    // shell at least margin away from every part.
    Mesh outlineMesh(float margin) const;
    const TextureAtlas &texture() const { return atlas; }

private:
    enum class Group
    {
        Body,
        Roof,
        Chimney
    };
    enum class Facade
    {
        Front,
        Back,
        Left,
        Right
    };
    struct Part
    {
        Prism prism;
        QRgb color;
        Group group;
    };

    void addWalls();
    void addRoof();
    void addChimney();
    void addDoor();
    void addWindows();
    void addWindow(Facade facade, float across, float height, float side, bool mullions);
    // A box on the facade: across and height locate its centre on the wall,
    // it sinks a little into the wall and stands out by proud.
    void addFacadeBox(Facade facade, float across, float height, float width, float tall,
                      float proud, QRgb color, Group group);
    void add(const Prism &prism, QRgb color, Group group);
    QRect regionOf(QRgb color) const;

    TextureAtlas atlas;
    QVector<Part> parts;
};
