# The layer check must not pass everything: on a small tree with one fault
# of each kind planted (and includes that are fine beside them) it fails
# and names exactly the planted faults.
#   cmake -DCHECK=<CheckLayers.cmake> -DSCRATCH=<folder> -P CheckLayersFinds.cmake
file(REMOVE_RECURSE ${SCRATCH})
function(plant path)
    string(REPLACE ";" "\n" text "${ARGN}")
    file(WRITE ${SCRATCH}/${path} "${text}\n")
endfunction()

plant(platform/qt/NativeThing.h "#include <QtGui/QImage>")
plant(platform/qt/PlainThing.h "#include <cstdint>")
plant(platform/qt/CarriesQt.h "#include \"NativeThing.h\"")
plant(platform/qt/NativeThing.cpp "#include \"NativeThing.h\"" "#include <QWidget>")
plant(platform/interface/View.h "#include <SupportDefs.h>" "#include <vector>")
plant(platform/interface/View.cpp "#include \"View.h\"" "#include \"PlainThing.h\"" "#include \"CarriesQt.h\"")
plant(platform/support/SupportDefs.h "#include <cstdint>")
plant(framework/QxWindow.h "#include <View.h>" "#include <QString>")
plant(ui/host/QxBitmapView.h "#include <View.h>" "#include \"QxWindow.h\"")
plant(core/Matter.h "#include <host/QxBitmapView.h>" "#include \"QxWindow.h\"")
plant(core/Matter.cpp "#include \"Matter.h\"" "#include \"canvas/Canvas.h\"")
plant(tools/common/Tool.h "#include <Matter.h>")
plant(handler/canvas/Canvas.h "#include \"Tool.h\"" "#include \"Matter.h\"")
plant(app/main.cpp "#include \"canvas/Canvas.h\"")
plant(resources/DefaultImage/MakeDefaultImage.cpp "#include <QtGui/QPainter>")
plant(bench/Bench.cpp "#include \"canvas/Canvas.h\"")

set(expected
    "platform/interface/View.cpp: includes \"CarriesQt.h\" (platform/qt/CarriesQt.h), which brings Qt"
    "framework/QxWindow.h: includes <QString>: only platform/qt/ includes Qt"
    "ui/host/QxBitmapView.h: includes \"QxWindow.h\" (framework/QxWindow.h): ui may not include framework"
    "core/Matter.cpp: includes \"canvas/Canvas.h\" (handler/canvas/Canvas.h): core may not include handler")

include(${CMAKE_CURRENT_LIST_DIR}/ExpectFaults.cmake)
expect_faults(${CHECK} ${SCRATCH} "[a-z/A-Z]+\\.(h|cpp): includes" ${expected})
