#pragma once
// What views and the loupe need of a preview scene beyond QGraphicsScene.

#include <QGraphicsScene>
#include <QPixmap>
#include <QRect>

class ISceneInterface : public QGraphicsScene
{
public:
    explicit ISceneInterface(QObject* parent) : QGraphicsScene(parent) {}
    ~ISceneInterface() override {}

    // True while the scene holds neither a preview nor a tile.
    virtual bool isPreviewEmpty() = 0;
    // The scene area rect with only the tool items rendered, on a transparent pixmap.
    virtual QPixmap getToolsPixmap(const QRect rect) = 0;
    virtual QGraphicsScene* getScene() = 0;
};

#define ISceneInterface_iid "6C97B4EE-7CDD-4C9B-9FF8-3898FEE1D38C"
Q_DECLARE_INTERFACE(ISceneInterface, ISceneInterface_iid)
