<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>BenchmarkRecord</name>
    <message>
        <source>CPU frame</source>
        <translation>Кадр на CPU</translation>
    </message>
    <message>
        <source>GPU frame</source>
        <translation>Кадр на GPU</translation>
    </message>
    <message>
        <source>%1 in %2 s, %3 frames per second</source>
        <translation>%1, время %2 с, %3 кадр/с</translation>
    </message>
    <message>
        <source>%1 in %2 s, %3 frames per second, on %4</source>
        <translation>%1, время %2 с, %3 кадр/с, рендерер: %4</translation>
    </message>
    <message>
        <source>%1 draws every pass of a tile at once: the passes&apos; GPU times cannot be told apart</source>
        <translation>%1 рисует все проходы тайла разом, поэтому время отдельных проходов на GPU не различить</translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s)</source>
        <translation>
            <numerusform>%n кадр</numerusform>
            <numerusform>%n кадра</numerusform>
            <numerusform>%n кадров</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BenchmarkRun</name>
    <message>
        <source>the record was cut short</source>
        <translation>данные записаны не полностью</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Start showing &lt;view&gt;: frame, stencil, shell, band, pick or field, or its key, 1 to 6.</source>
        <translation>При запуске показать вид &lt;view&gt;: frame, stencil, shell, band, pick или field — либо его клавишу, от 1 до 6.</translation>
    </message>
    <message>
        <source>Start with &lt;object&gt; selected: house or tree, or in a model an object&apos;s name or number (from 1).</source>
        <translation>При запуске выбрать объект &lt;object&gt;: house или tree, а в модели — имя или номер объекта (с 1).</translation>
    </message>
    <message>
        <source>Write &lt;text&gt;, in any script, as the selected object&apos;s first label instead of its own.</source>
        <translation>Показать &lt;text&gt; (в любой письменности) в первой подписи выбранного объекта вместо её собственного текста.</translation>
    </message>
    <message>
        <source>Open the window &lt;W&gt;x&lt;H&gt; logical pixels large (each from 1 to %1).</source>
        <translation>Открыть окно размером &lt;W&gt;x&lt;H&gt; логических пикселей (каждая сторона от 1 до %1).</translation>
    </message>
    <message>
        <source>Outline the selected object with &lt;method&gt;: shell (the stencil shell), screen (screen-space, of constant width) or split (both, side by side).</source>
        <translation>Обвести выбранный объект методом &lt;method&gt;: shell (оболочка с трафаретом), screen (экранный контур постоянной ширины) или split (оба рядом, для сравнения).</translation>
    </message>
    <message>
        <source>Make the screen-space outline &lt;pixels&gt; logical pixels wide (from %1 to %2).</source>
        <translation>Задать ширину экранного контура в &lt;pixels&gt; логических пикселей (от %1 до %2).</translation>
    </message>
    <message>
        <source>Draw one frame, write it to &lt;file&gt; in the image format its suffix names (PNG without one) and exit, with no window on the screen.</source>
        <translation>Нарисовать один кадр, записать его в &lt;file&gt; в формате изображения, который задаёт расширение (без расширения — PNG), и выйти, не показывая окна на экране.</translation>
    </message>
    <message>
        <source>Orbit the camera for &lt;seconds&gt; (10 if left out) after a warm-up, drawing as fast as possible, then print frame and per-pass GPU times and exit.</source>
        <translation>После прогрева облетать сцену камерой &lt;seconds&gt; с (если не указано — 10), рисуя как можно быстрее, затем вывести время кадров и время каждого прохода на GPU и выйти.</translation>
    </message>
    <message>
        <source>With --benchmark, also write every frame&apos;s times to &lt;file&gt;, as JSON or, for a .csv name, CSV.</source>
        <translation>Вместе с --benchmark записать время каждого кадра ещё и в &lt;file&gt; — в JSON, а если имя оканчивается на .csv, то в CSV.</translation>
    </message>
    <message>
        <source>Speak &lt;language&gt; instead of the system&apos;s language: en (English), ru (Russian) or zh (Chinese).</source>
        <translation>Использовать язык &lt;language&gt; вместо системного: en (английский), ru (русский) или zh (китайский).</translation>
    </message>
    <message>
        <source>Shows a house and a spruce tree under one light; the one you click gets an orange outline, drawn with the stencil buffer, and three lines of greeting text.</source>
        <translation>Показывает дом и ель под одним источником света; объект, по которому щёлкнули, получает оранжевый контур, нарисованный с помощью буфера трафарета, и три строки приветствия.</translation>
    </message>
    <message>
        <source>A model to show instead of the house and the tree: glTF 2.0 (.gltf, .glb), OBJ, PLY, STL, FBX or COLLADA (.dae).</source>
        <translation>Модель, которую показать вместо дома и дерева: glTF 2.0 (.gltf, .glb), OBJ, PLY, STL, FBX или COLLADA (.dae).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not text in this system&apos;s encoding</source>
        <translation>«%1» — не текст в кодировке этой системы</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;: one model at a time</source>
        <translation>лишний аргумент «%1»: можно указать только одну модель</translation>
    </message>
    <message>
        <source>the model&apos;s file name is empty</source>
        <translation>пустое имя файла модели</translation>
    </message>
    <message>
        <source>--view takes frame, stencil, shell, band, pick, field or 1 to 6, not &quot;%1&quot;</source>
        <translation>--view принимает frame, stencil, shell, band, pick, field или число от 1 до 6, а не «%1»</translation>
    </message>
    <message>
        <source>--lang takes en, ru or zh, not &quot;%1&quot;</source>
        <translation>--lang принимает en, ru или zh, а не «%1»</translation>
    </message>
    <message>
        <source>--size takes WxH with each side from 1 to %1, not &quot;%2&quot;</source>
        <translation>--size принимает WxH, где каждая сторона от 1 до %1, а не «%2»</translation>
    </message>
    <message>
        <source>--outline takes shell, screen or split, not &quot;%1&quot;</source>
        <translation>--outline принимает shell, screen или split, а не «%1»</translation>
    </message>
    <message>
        <source>--outline-width takes a whole number of pixels from %1 to %2, not &quot;%3&quot;</source>
        <translation>--outline-width принимает целое число пикселей от %1 до %2, а не «%3»</translation>
    </message>
    <message>
        <source>--capture and --benchmark cannot run together</source>
        <translation>--capture и --benchmark нельзя использовать вместе</translation>
    </message>
    <message>
        <source>--benchmark-output needs --benchmark</source>
        <translation>--benchmark-output работает только вместе с --benchmark</translation>
    </message>
    <message>
        <source>--capture needs a file name</source>
        <translation>для --capture нужно имя файла</translation>
    </message>
    <message>
        <source>--capture writes the image format its file&apos;s suffix names (%1, or PNG without a suffix), not &quot;%2&quot;</source>
        <translation>--capture пишет изображение в формате, который задаёт расширение файла (%1; без расширения — PNG), а у «%2» такого формата нет</translation>
    </message>
    <message>
        <source>--benchmark takes a number of seconds above 0 and up to %1, not &quot;%2&quot;</source>
        <translation>--benchmark принимает число секунд больше 0 и не больше %1, а не «%2»</translation>
    </message>
    <message>
        <source>--benchmark-output needs a file name</source>
        <translation>для --benchmark-output нужно имя файла</translation>
    </message>
    <message>
        <source>--select needs an object&apos;s name or number</source>
        <translation>для --select нужно имя или номер объекта</translation>
    </message>
    <message>
        <source>--select takes house or tree, not &quot;%1&quot;</source>
        <translation>--select принимает house или tree, а не «%1»</translation>
    </message>
    <message>
        <source>%1: %2 (try --help)</source>
        <translation>%1: %2 (см. --help)</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>the scene needs OpenGL 3.3 or newer, which this system does not offer</source>
        <translation>для сцены нужен OpenGL 3.3 или новее, а эта система его не предоставляет</translation>
    </message>
</context>
<context>
    <name>ControlsHelp</name>
    <message>
        <source>Window too small for help</source>
        <translation>Окно слишком мало для справки</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Мышь</translation>
    </message>
    <message>
        <source>middle-button drag</source>
        <translation>тянуть средней кнопкой</translation>
    </message>
    <message>
        <source>orbit about the origin</source>
        <translation>облёт вокруг начала координат</translation>
    </message>
    <message>
        <source>right-button drag</source>
        <translation>тянуть правой кнопкой</translation>
    </message>
    <message>
        <source>pan: the scene follows the mouse</source>
        <translation>сдвиг: сцена идёт за мышью</translation>
    </message>
    <message>
        <source>wheel</source>
        <comment>the mouse wheel</comment>
        <translation>колесо</translation>
    </message>
    <message>
        <source>zoom; finer wheels in proportion</source>
        <translation>масштаб; у точных колёс — плавно</translation>
    </message>
    <message>
        <source>left click</source>
        <comment>the left mouse button pressed and released</comment>
        <translation>щелчок левой</translation>
    </message>
    <message>
        <source>select an object</source>
        <translation>выбрать объект</translation>
    </message>
    <message>
        <source>Touchpad, one-button mouse</source>
        <translation>Тачпад, однокнопочная мышь</translation>
    </message>
    <message>
        <source>Ctrl + left drag</source>
        <translation>Ctrl + тянуть левой</translation>
    </message>
    <message>
        <source>orbit, as a middle drag</source>
        <translation>облёт, как средней кнопкой</translation>
    </message>
    <message>
        <source>Shift + left drag</source>
        <translation>Shift + тянуть левой</translation>
    </message>
    <message>
        <source>pan, as a right drag</source>
        <translation>сдвиг, как правой кнопкой</translation>
    </message>
    <message>
        <source>Touchpad</source>
        <translation>Тачпад</translation>
    </message>
    <message>
        <source>two-finger scroll</source>
        <translation>прокрутка двумя пальцами</translation>
    </message>
    <message>
        <source>zoom, as the wheel</source>
        <translation>масштаб, как колесом</translation>
    </message>
    <message>
        <source>pinch</source>
        <comment>two fingers moving together or apart</comment>
        <translation>щипок</translation>
    </message>
    <message>
        <source>zoom</source>
        <comment>move the view closer or farther</comment>
        <translation>масштаб</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>←, →</translation>
    </message>
    <message>
        <source>turn</source>
        <comment>turn the view about the vertical axis</comment>
        <translation>поворот</translation>
    </message>
    <message>
        <source>Up, Down</source>
        <translation>↑, ↓</translation>
    </message>
    <message>
        <source>tilt</source>
        <comment>tilt the view up or down</comment>
        <translation>наклон</translation>
    </message>
    <message>
        <source>Shift + arrows</source>
        <translation>Shift + стрелки</translation>
    </message>
    <message>
        <source>pan</source>
        <comment>move the view sideways, as a camera pans</comment>
        <translation>сдвиг</translation>
    </message>
    <message>
        <source>+, =, Page Up</source>
        <translation>+, =, Page Up</translation>
    </message>
    <message>
        <source>zoom in one notch</source>
        <translation>приблизить на шаг</translation>
    </message>
    <message>
        <source>-, Page Down</source>
        <translation>-, Page Down</translation>
    </message>
    <message>
        <source>zoom out one notch</source>
        <translation>отдалить на шаг</translation>
    </message>
    <message>
        <source>Tab, Shift + Tab</source>
        <translation>Tab, Shift + Tab</translation>
    </message>
    <message>
        <source>select the next, the previous object</source>
        <translation>следующий, предыдущий объект</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>back to the start view</source>
        <translation>к начальному виду</translation>
    </message>
    <message>
        <source>1 to 6</source>
        <translation>1 – 6</translation>
    </message>
    <message>
        <source>the frame, or one of its passes</source>
        <comment>show the finished frame or one rendering pass</comment>
        <translation>кадр или один из его проходов</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>outline: stencil shell or screen-space</source>
        <comment>switch between the two ways of drawing the outline</comment>
        <translation>контур: оболочка с трафаретом или экранный</translation>
    </message>
    <message>
        <source>[, ]</source>
        <translation>[, ]</translation>
    </message>
    <message>
        <source>screen-space outline narrower, wider</source>
        <translation>экранный контур тоньше, толще</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>both outlines, split through the object</source>
        <translation>оба контура, с разрезом по объекту</translation>
    </message>
    <message>
        <source>Ctrl + O</source>
        <translation>Ctrl + O</translation>
    </message>
    <message>
        <source>open a model, or drop its file</source>
        <translation>открыть модель или перетащить файл</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>cancel opening a model</source>
        <translation>прервать открытие модели</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>back to the house and the tree</source>
        <translation>вернуться к дому и дереву</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>write the selected object&apos;s label</source>
        <translation>подписать выбранный объект</translation>
    </message>
    <message>
        <source>F1, ?</source>
        <translation>F1, ?</translation>
    </message>
    <message>
        <source>show or hide this help</source>
        <translation>показать или скрыть справку</translation>
    </message>
    <message>
        <source>Ctrl + Q</source>
        <translation>Ctrl + Q</translation>
    </message>
    <message>
        <source>quit</source>
        <comment>close the viewer</comment>
        <translation>выход</translation>
    </message>
    <message>
        <source>Touch screen</source>
        <translation>Сенсорный экран</translation>
    </message>
    <message>
        <source>tap</source>
        <comment>a short touch</comment>
        <translation>касание</translation>
    </message>
    <message>
        <source>select, as a left click</source>
        <translation>выбор, как щелчок левой</translation>
    </message>
    <message>
        <source>one-finger drag</source>
        <translation>тянуть одним пальцем</translation>
    </message>
    <message>
        <source>orbit</source>
        <comment>turn the view about the scene&apos;s centre</comment>
        <translation>облёт</translation>
    </message>
    <message>
        <source>two-finger drag</source>
        <translation>тянуть двумя пальцами</translation>
    </message>
    <message>
        <source>%1 (continued)</source>
        <extracomment>The heading over a device&apos;s rows where they go on in the next column.</extracomment>
        <translation>%1 (продолжение)</translation>
    </message>
    <message>
        <source>select</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>выбор</translation>
    </message>
    <message>
        <source>zoom in</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>приблизить</translation>
    </message>
    <message>
        <source>zoom out</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>отдалить</translation>
    </message>
    <message>
        <source>next, previous object</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>следующий, предыдущий</translation>
    </message>
    <message>
        <source>start view</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>начальный вид</translation>
    </message>
    <message>
        <source>frame or a pass</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>кадр или проход</translation>
    </message>
    <message>
        <source>outline method</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>способ контура</translation>
    </message>
    <message>
        <source>outline narrower, wider</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>контур тоньше, толще</translation>
    </message>
    <message>
        <source>split outlines</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>оба контура</translation>
    </message>
    <message>
        <source>open a model</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>открыть модель</translation>
    </message>
    <message>
        <source>cancel opening</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>прервать открытие</translation>
    </message>
    <message>
        <source>back to the scene</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>к исходной сцене</translation>
    </message>
    <message>
        <source>write a label</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>подписать объект</translation>
    </message>
    <message>
        <source>this help</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>эта справка</translation>
    </message>
</context>
<context>
    <name>FontCollection</name>
    <message>
        <source>FreeType could not start: no text can be drawn</source>
        <translation>FreeType не запустился: текст рисовать нечем</translation>
    </message>
    <message>
        <source>fontconfig could not load its configuration</source>
        <translation>fontconfig не смог загрузить свою конфигурацию</translation>
    </message>
    <message>
        <source>FreeType could not start</source>
        <translation>FreeType не запустился</translation>
    </message>
    <message>
        <source>Font %1 skipped: %2</source>
        <translation>Шрифт %1 пропущен: %2</translation>
    </message>
</context>
<context>
    <name>FrameBenchmark</name>
    <message>
        <source>no frame could be timed: the OpenGL context offers no timer queries</source>
        <translation>не удалось замерить ни одного кадра: контекст OpenGL не поддерживает запросы таймера</translation>
    </message>
    <message>
        <source>only %1 of the %2 drawn in %3 s could be timed on the GPU</source>
        <translation>время на GPU удалось замерить не у всех кадров: %1 из %2 за %3 с</translation>
    </message>
    <message>
        <source>the benchmark passed its deadline of %1 s with %2 measured; a window that is minimised or hidden draws no frames</source>
        <translation>бенчмарк вышел за отведённые %1 с, не закончив замеры (%2); свёрнутое или скрытое окно не рисует кадров</translation>
    </message>
</context>
<context>
    <name>FrameCapture</name>
    <message>
        <source>cannot capture</source>
        <translation>не удаётся снять кадр</translation>
    </message>
    <message>
        <source>cannot capture: no memory for a picture of %1 × %2 device pixels</source>
        <translation>не удаётся снять кадр: нет памяти для изображения %1 × %2 пикселей устройства</translation>
    </message>
    <message>
        <source>the file took only part of the picture</source>
        <translation>в файл записалась лишь часть изображения</translation>
    </message>
</context>
<context>
    <name>FramebufferLimit</name>
    <message>
        <source>%1 device pixels are more than this OpenGL draws (%2 on a side)</source>
        <translation>%1 пикселей устройства — больше, чем рисует этот OpenGL (%2 по стороне)</translation>
    </message>
    <message>
        <source>OpenGL could not make a framebuffer of %1 device pixels</source>
        <translation>OpenGL не смог создать кадровый буфер на %1 пикселей устройства</translation>
    </message>
</context>
<context>
    <name>ImageDecoding</name>
    <message>
        <source>it has no pixels</source>
        <translation>в нём нет пикселей</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, more than the %3 on a side this viewer draws</source>
        <translation>оно размером %1 x %2 пикселей, больше предела просмотрщика в %3 по стороне</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, more than the 256 MiB of pixels this viewer draws</source>
        <translation>оно размером %1 x %2 пикселей, больше предела просмотрщика в 256 МиБ пикселей</translation>
    </message>
    <message>
        <source>it is not an image this viewer decodes</source>
        <translation>это изображение в формате, которого просмотрщик не знает</translation>
    </message>
    <message>
        <source>its size cannot be read</source>
        <translation>его размер не удаётся прочитать</translation>
    </message>
    <message>
        <source>it cannot be decoded: %1</source>
        <translation>его не удаётся декодировать: %1</translation>
    </message>
    <message>
        <source>there is no memory for its pixels</source>
        <translation>нет памяти для его пикселей</translation>
    </message>
</context>
<context>
    <name>ImportLimits</name>
    <message>
        <source>cannot limit the importer: %1</source>
        <translation>не удаётся ограничить импортёр: %1</translation>
    </message>
    <message>
        <source>cannot limit the importer: its memory map is unreadable</source>
        <translation>не удаётся ограничить импортёр: его карта памяти не читается</translation>
    </message>
</context>
<context>
    <name>ImportOverlay</name>
    <message>
        <source>Opening %1: %2 %  (Esc cancels)</source>
        <translation>Открытие %1: %2 %  (Esc — отмена)</translation>
    </message>
</context>
<context>
    <name>ImportProcess</name>
    <message>
        <source>the import took longer than %1 s</source>
        <translation>импорт длился дольше %1 с</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: the import was cancelled</source>
        <translation>не удаётся открыть «%1»: импорт отменён</translation>
    </message>
    <message>
        <source>the link leads nowhere</source>
        <translation>ссылка никуда не ведёт</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>такого файла нет</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>доступ запрещён</translation>
    </message>
    <message>
        <source>the importer cannot start: %1</source>
        <translation>импортёр не запускается: %1</translation>
    </message>
    <message>
        <source>the importer ended with status %1</source>
        <translation>импортёр завершился с кодом %1</translation>
    </message>
    <message>
        <source>the importer crashed (signal %1)</source>
        <translation>импортёр аварийно завершился (сигнал %1)</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: %2</source>
        <translation>не удаётся открыть «%1»: %2</translation>
    </message>
</context>
<context>
    <name>ImportSandbox</name>
    <message>
        <source>cannot close the importer off (%1: %2)</source>
        <translation>не удаётся изолировать импортёр (%1: %2)</translation>
    </message>
</context>
<context>
    <name>ImportWorker</name>
    <message>
        <source>the import needed more than %1 MiB</source>
        <translation>импорту потребовалось больше %1 МиБ</translation>
    </message>
</context>
<context>
    <name>ModelCheck</name>
    <message>
        <source>the file holds no mesh</source>
        <translation>в файле нет сетки</translation>
    </message>
    <message>
        <source>more than %1 objects</source>
        <translation>больше %1 объектов</translation>
    </message>
    <message>
        <source>more triangles than one buffer holds</source>
        <translation>треугольников больше, чем вмещает один буфер</translation>
    </message>
    <message>
        <source>object %1: %2</source>
        <translation>объект %1: %2</translation>
    </message>
    <message>
        <source>no whole vertices</source>
        <translation>нет ни одной целой вершины</translation>
    </message>
    <message>
        <source>vertex arrays of different lengths</source>
        <translation>массивы вершин разной длины</translation>
    </message>
    <message>
        <source>no whole triangles</source>
        <translation>нет ни одного целого треугольника</translation>
    </message>
    <message>
        <source>a triangle refers to vertex %1 of %2</source>
        <translation>треугольник ссылается на вершину %1 из %2</translation>
    </message>
    <message>
        <source>no material %1</source>
        <translation>нет материала %1</translation>
    </message>
    <message>
        <source>no image %1</source>
        <translation>нет изображения %1</translation>
    </message>
    <message>
        <source>a transform that is not finite</source>
        <translation>преобразование с бесконечными значениями</translation>
    </message>
    <message>
        <source>a vertex beyond %1 m</source>
        <translation>вершина дальше %1 м</translation>
    </message>
</context>
<context>
    <name>ModelImages</name>
    <message>
        <source>embedded texture &quot;%1&quot; cannot be used: %2; drawing the base colour</source>
        <translation>встроенную текстуру «%1» нельзя использовать: %2; рисуется базовым цветом</translation>
    </message>
    <message>
        <source>texture &quot;%1&quot; not found; drawing the base colour</source>
        <translation>текстура «%1» не найдена; рисуется базовым цветом</translation>
    </message>
    <message>
        <source>texture &quot;%1&quot; cannot be used: %2; drawing the base colour</source>
        <translation>текстуру «%1» нельзя использовать: %2; рисуется базовым цветом</translation>
    </message>
    <message>
        <source>the file holds no such texture</source>
        <translation>в файле нет такой текстуры</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>в ней нет данных</translation>
    </message>
</context>
<context>
    <name>ModelImporter</name>
    <message>
        <source>the file holds no triangles to draw</source>
        <translation>в файле нет треугольников для отрисовки</translation>
    </message>
    <message>
        <source>assimp gives no reason</source>
        <translation>assimp не называет причину</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>файл не читается: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файл пуст</translation>
    </message>
    <message>
        <source>the %1 file does not read: %2</source>
        <translation>файл %1 не читается: %2</translation>
    </message>
</context>
<context>
    <name>ModelLabels</name>
    <message numerus="yes">
        <source>%1 triangle(s)</source>
        <extracomment>%1 is the count, written with the thousands separators of English.</extracomment>
        <translation>
            <numerusform>%1 треугольник</numerusform>
            <numerusform>%1 треугольника</numerusform>
            <numerusform>%1 треугольников</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ModelOpener</name>
    <message>
        <source>Models (*.gltf *.glb *.obj *.ply *.stl *.fbx *.dae);;glTF 2.0 (*.gltf *.glb);;OBJ (*.obj);;PLY (*.ply);;STL (*.stl);;FBX (*.fbx);;COLLADA (*.dae);;All files (*)</source>
        <extracomment>Qt&apos;s file-dialog filters: translate the names before the brackets only.</extracomment>
        <translation>Модели (*.gltf *.glb *.obj *.ply *.stl *.fbx *.dae);;glTF 2.0 (*.gltf *.glb);;OBJ (*.obj);;PLY (*.ply);;STL (*.stl);;FBX (*.fbx);;COLLADA (*.dae);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>ModelSniffer</name>
    <message>
        <source>not a model this viewer reads: it reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA</source>
        <translation>просмотрщик не читает такие модели: он читает glTF 2.0, OBJ, PLY, STL, FBX и COLLADA</translation>
    </message>
    <message>
        <source>the glTF binary is cut short: it holds no whole header</source>
        <translation>двоичный glTF обрезан: в нём нет целого заголовка</translation>
    </message>
    <message>
        <source>a glTF 1.0 model: this viewer reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA</source>
        <translation>модель glTF 1.0: просмотрщик читает glTF 2.0, OBJ, PLY, STL, FBX и COLLADA</translation>
    </message>
    <message>
        <source>the glTF binary is cut short: its header counts %1 bytes, the file holds %2</source>
        <translation>двоичный glTF обрезан: заголовок указывает %1 байт, в файле %2</translation>
    </message>
    <message>
        <source>the PLY header is cut short: it has no end_header line</source>
        <translation>заголовок PLY обрезан: нет строки end_header</translation>
    </message>
    <message>
        <source>glTF 2.0 binary</source>
        <translation>двоичный glTF 2.0</translation>
    </message>
    <message>
        <source>binary STL</source>
        <translation>двоичный STL</translation>
    </message>
    <message>
        <source>binary FBX</source>
        <translation>двоичный FBX</translation>
    </message>
</context>
<context>
    <name>ModelStreamReader</name>
    <message>
        <source>the importer&apos;s answer is broken: %1</source>
        <translation>ответ импортёра повреждён: %1</translation>
    </message>
</context>
<context>
    <name>ObjectLookup</name>
    <message>
        <source>no object &quot;%1&quot; in &quot;%2&quot;: give a name or a number from 1 to %3</source>
        <translation>нет объекта «%1» в «%2»: укажите имя или номер от 1 до %3</translation>
    </message>
</context>
<context>
    <name>OpenGLRequirement</name>
    <message>
        <source>OpenGL 3.3 or newer is needed; this system offers %1</source>
        <extracomment>%1 names the OpenGL version and renderer found, such as &quot;OpenGL 2.1 (llvmpipe)&quot;.</extracomment>
        <translation>нужен OpenGL 3.3 или новее; в этой системе только %1</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>it is a directory</source>
        <translation>это каталог</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>это сокет</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>это блочное устройство</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>не удаётся записать «%1»: %2</translation>
    </message>
</context>
<context>
    <name>PassViews</name>
    <message>
        <source>2 · stencil buffer | screen-space mask</source>
        <extracomment>Two views side by side, left of the bar the stencil method&apos;s.</extracomment>
        <translation>2 · буфер трафарета | экранная маска</translation>
    </message>
    <message>
        <source>3 · outline shell | jump-flood distance</source>
        <translation>3 · оболочка контура | расстояние jump flood</translation>
    </message>
    <message>
        <source>4 · each method&apos;s band, where the stencil is not 1</source>
        <extracomment>The band: the outline&apos;s ring of pixels, before it is coloured.</extracomment>
        <translation>4 · полоса каждого метода, где трафарет не 1</translation>
    </message>
    <message>
        <source>1 · screen-space outline, %1 px</source>
        <extracomment>The finished frame; %1 is the outline&apos;s width in pixels.</extracomment>
        <translation>1 · экранный контур, %1 пкс</translation>
    </message>
    <message>
        <source>2 · screen-space mask: the silhouette white</source>
        <translation>2 · экранная маска: силуэт белый</translation>
    </message>
    <message>
        <source>3 · jump-flood distance: white beyond the band</source>
        <translation>3 · расстояние jump flood: за полосой белое</translation>
    </message>
    <message>
        <source>4 · band: distance 0 to %1 px, where the stencil is not 1</source>
        <translation>4 · полоса: расстояние от 0 до %1 пкс, где трафарет не 1</translation>
    </message>
    <message>
        <source>2 · stencil buffer: 1 white, 0 black</source>
        <translation>2 · буфер трафарета: 1 — белый, 0 — чёрный</translation>
    </message>
    <message>
        <source>3 · outline shell, no stencil test</source>
        <extracomment>The shell: the object&apos;s enlarged copy whose rim shows as the outline.</extracomment>
        <translation>3 · оболочка контура, без теста трафарета</translation>
    </message>
    <message>
        <source>4 · band: the shell where the stencil is not 1</source>
        <translation>4 · полоса: оболочка, где трафарет не 1</translation>
    </message>
    <message>
        <source>5 · pick image: a colour per object</source>
        <translation>5 · изображение выбора: у объекта свой цвет</translation>
    </message>
    <message>
        <source>5 · pick image: house red, tree green</source>
        <translation>5 · изображение выбора: дом красный, дерево зелёное</translation>
    </message>
    <message>
        <source>6 · labels as their distance field</source>
        <extracomment>The labels&apos; letters drawn as the signed distance field they are made from.</extracomment>
        <translation>6 · подписи как поле расстояний</translation>
    </message>
    <message>
        <source>stencil shell</source>
        <extracomment>The labels either side of the split: the outline drawn by each method.</extracomment>
        <translation>оболочка с трафаретом</translation>
    </message>
    <message>
        <source>screen-space, %1 px</source>
        <translation>экранный, %1 пкс</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Показать справку по параметрам командной строки.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Показать справку, включая параметры Qt.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Показать сведения о версии.</translation>
    </message>
</context>
<context>
    <name>QtOptions</name>
    <message>
        <source>Activates the QML/JS debugger with a specified port. The value must be of format port:1234[,block]. &quot;block&quot; makes the application wait for a connection.</source>
        <translation>Включает отладчик QML/JS на указанном порту. Значение задаётся в виде port:1234[,block]; с «block» приложение ждёт подключения отладчика.</translation>
    </message>
    <message>
        <source>QPA plugin. See QGuiApplication documentation for available options for each plugin.</source>
        <translation>Плагин QPA. Параметры каждого плагина описаны в документации QGuiApplication.</translation>
    </message>
    <message>
        <source>Path to the platform plugins.</source>
        <translation>Путь к плагинам платформы.</translation>
    </message>
    <message>
        <source>Platform theme.</source>
        <translation>Тема платформы.</translation>
    </message>
    <message>
        <source>Additional plugins to load, can be specified multiple times.</source>
        <translation>Дополнительные плагины для загрузки; можно указывать несколько раз.</translation>
    </message>
    <message>
        <source>Window geometry for the main window, using the X11-syntax, like 100x100+50+50.</source>
        <translation>Геометрия главного окна в синтаксисе X11, например 100x100+50+50.</translation>
    </message>
    <message>
        <source>Default window icon.</source>
        <translation>Значок окон по умолчанию.</translation>
    </message>
    <message>
        <source>Title of the first window.</source>
        <translation>Заголовок первого окна.</translation>
    </message>
    <message>
        <source>Sets the application&apos;s layout direction to Qt::RightToLeft (debugging helper).</source>
        <translation>Задаёт приложению направление компоновки Qt::RightToLeft (для отладки).</translation>
    </message>
    <message>
        <source>Restores the application from an earlier session.</source>
        <translation>Восстанавливает приложение из предыдущего сеанса.</translation>
    </message>
    <message>
        <source>Widget style, such as fusion or windows.</source>
        <translation>Стиль виджетов, например fusion или windows.</translation>
    </message>
    <message>
        <source>Style sheet of the application&apos;s widgets.</source>
        <translation>Таблица стилей для виджетов приложения.</translation>
    </message>
    <message>
        <source>Prints how many widgets were left undestroyed at exit.</source>
        <translation>При выходе выводит, сколько виджетов осталось неуничтоженными.</translation>
    </message>
    <message>
        <source>X11: the X server to connect to.</source>
        <translation>X11: X-сервер, к которому подключаться.</translation>
    </message>
    <message>
        <source>X11: the same as -qwindowgeometry.</source>
        <translation>X11: то же, что -qwindowgeometry.</translation>
    </message>
    <message>
        <source>X11: the same as -qwindowtitle.</source>
        <translation>X11: то же, что -qwindowtitle.</translation>
    </message>
    <message>
        <source>X11: the same as -qwindowicon.</source>
        <translation>X11: то же, что -qwindowicon.</translation>
    </message>
    <message>
        <source>X11: the application&apos;s name in window-manager properties.</source>
        <translation>X11: имя приложения в свойствах для оконного менеджера.</translation>
    </message>
    <message>
        <source>X11: the visual to use.</source>
        <translation>X11: используемый визуальный тип (visual).</translation>
    </message>
    <message>
        <source>X11: never grab the mouse or the keyboard (debugging helper).</source>
        <translation>X11: никогда не захватывать мышь и клавиатуру (для отладки).</translation>
    </message>
    <message>
        <source>X11: grab even while a debugger runs.</source>
        <translation>X11: захватывать, даже когда запущен отладчик.</translation>
    </message>
    <message>
        <source>Loads the testability plugin.</source>
        <translation>Загружает плагин testability.</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <source>it is a FIFO, not a file</source>
        <translation>это FIFO, а не файл</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>это устройство, а не файл</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>это сокет, а не файл</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>нет такого файла</translation>
    </message>
    <message>
        <source>permission denied: the file cannot be read</source>
        <translation>доступ запрещён: файл не читается</translation>
    </message>
    <message>
        <source>too many symbolic links</source>
        <translation>слишком много символических ссылок</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>файл не читается: %1</translation>
    </message>
    <message>
        <source>no file named</source>
        <translation>файл не указан</translation>
    </message>
    <message>
        <source>the file is larger than the %1 this viewer reads</source>
        <translation>файл больше предела просмотрщика в %1</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>КиБ</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>МиБ</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>ГиБ</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>ТиБ</translation>
    </message>
    <message numerus="yes">
        <source>%1 byte(s)</source>
        <translation>
            <numerusform>%1 байт</numerusform>
            <numerusform>%1 байта</numerusform>
            <numerusform>%1 байт</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Stencil Outlining. OpenGL 3.3, Qt5, Quorrel</source>
        <translation>Stencil Outlining. OpenGL 3.3, Qt5, Quorrel</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>The window&apos;s title while a model is shown: %1 is its file name, %2 the title.</extracomment>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Open a model</source>
        <translation>Открыть модель</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>cannot open a window</source>
        <translation>не удаётся открыть окно</translation>
    </message>
    <message>
        <source>cannot draw</source>
        <translation>отрисовка невозможна</translation>
    </message>
    <message>
        <source>cannot draw a window of %1x%2 here: %3</source>
        <translation>окно %1x%2 в этой системе отрисовать не удаётся: %3</translation>
    </message>
</context>
</TS>
