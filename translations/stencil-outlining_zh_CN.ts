<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BenchmarkRecord</name>
    <message>
        <source>CPU frame</source>
        <translation>CPU 整帧</translation>
    </message>
    <message>
        <source>GPU frame</source>
        <translation>GPU 整帧</translation>
    </message>
    <message>
        <source>%1 in %2 s, %3 frames per second</source>
        <translation>%2 秒绘制 %1，每秒 %3 帧</translation>
    </message>
    <message>
        <source>%1 in %2 s, %3 frames per second, on %4</source>
        <translation>%2 秒绘制 %1，每秒 %3 帧，渲染器：%4</translation>
    </message>
    <message>
        <source>%1 draws every pass of a tile at once: the passes&apos; GPU times cannot be told apart</source>
        <translation>%1 会一次性绘制一个图块的全部渲染通道，因此无法区分各通道的 GPU 耗时</translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s)</source>
        <translation>
            <numerusform>%n 帧</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BenchmarkRun</name>
    <message>
        <source>the record was cut short</source>
        <translation>记录未能完整写入</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Start showing &lt;view&gt;: frame, stencil, shell, band, pick or field, or its key, 1 to 6.</source>
        <translation>启动时显示视图 &lt;view&gt;：frame、stencil、shell、band、pick 或 field，也可用对应的按键 1 至 6。</translation>
    </message>
    <message>
        <source>Start with &lt;object&gt; selected: house or tree, or in a model an object&apos;s name or number (from 1).</source>
        <translation>启动时选中对象 &lt;object&gt;：house 或 tree；对于模型，则为对象的名称或编号（从 1 开始）。</translation>
    </message>
    <message>
        <source>Write &lt;text&gt;, in any script, as the selected object&apos;s first label instead of its own.</source>
        <translation>用 &lt;text&gt; 替换所选对象的第一个标签，可使用任何文字书写。</translation>
    </message>
    <message>
        <source>Open the window &lt;W&gt;x&lt;H&gt; logical pixels large (each from 1 to %1).</source>
        <translation>以 &lt;W&gt;x&lt;H&gt; 逻辑像素的大小打开窗口（每边 1 至 %1）。</translation>
    </message>
    <message>
        <source>Outline the selected object with &lt;method&gt;: shell (the stencil shell), screen (screen-space, of constant width) or split (both, side by side).</source>
        <translation>用 &lt;method&gt; 方式为所选对象描边：shell（模板外壳）、screen（屏幕空间，宽度恒定）或 split（两种方式并排对比）。</translation>
    </message>
    <message>
        <source>Make the screen-space outline &lt;pixels&gt; logical pixels wide (from %1 to %2).</source>
        <translation>将屏幕空间轮廓的宽度设为 &lt;pixels&gt; 逻辑像素（%1 至 %2）。</translation>
    </message>
    <message>
        <source>Draw one frame, write it to &lt;file&gt; in the image format its suffix names (PNG without one) and exit, with no window on the screen.</source>
        <translation>绘制一帧，按 &lt;file&gt; 的后缀所指的图像格式（无后缀时为 PNG）写入该文件后退出，全程不在屏幕上显示窗口。</translation>
    </message>
    <message>
        <source>Orbit the camera for &lt;seconds&gt; (10 if left out) after a warm-up, drawing as fast as possible, then print frame and per-pass GPU times and exit.</source>
        <translation>预热后让相机环绕 &lt;seconds&gt; 秒（省略时为 10 秒）并尽可能快地绘制，然后输出帧耗时和各渲染通道的 GPU 耗时并退出。</translation>
    </message>
    <message>
        <source>With --benchmark, also write every frame&apos;s times to &lt;file&gt;, as JSON or, for a .csv name, CSV.</source>
        <translation>与 --benchmark 一起使用时，另将每一帧的耗时写入 &lt;file&gt;：默认为 JSON，文件名以 .csv 结尾时为 CSV。</translation>
    </message>
    <message>
        <source>Speak &lt;language&gt; instead of the system&apos;s language: en (English), ru (Russian) or zh (Chinese).</source>
        <translation>使用 &lt;language&gt; 语言，而非系统语言：en（英语）、ru（俄语）或 zh（中文）。</translation>
    </message>
    <message>
        <source>Shows a house and a spruce tree under one light; the one you click gets an orange outline, drawn with the stencil buffer, and three lines of greeting text.</source>
        <translation>在同一光源下显示一座房子和一棵云杉；单击其中之一，它就会显示用模板缓冲区绘制的橙色轮廓和三行问候文字。</translation>
    </message>
    <message>
        <source>A model to show instead of the house and the tree: glTF 2.0 (.gltf, .glb), OBJ, PLY, STL, FBX or COLLADA (.dae).</source>
        <translation>代替房子和树显示的模型：glTF 2.0（.gltf、.glb）、OBJ、PLY、STL、FBX 或 COLLADA（.dae）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not text in this system&apos;s encoding</source>
        <translation>“%1”不是本系统编码下的文本</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;: one model at a time</source>
        <translation>多余的参数“%1”：一次只能打开一个模型</translation>
    </message>
    <message>
        <source>the model&apos;s file name is empty</source>
        <translation>模型文件名为空</translation>
    </message>
    <message>
        <source>--view takes frame, stencil, shell, band, pick, field or 1 to 6, not &quot;%1&quot;</source>
        <translation>--view 的取值应为 frame、stencil、shell、band、pick、field 或 1 至 6，而不是“%1”</translation>
    </message>
    <message>
        <source>--lang takes en, ru or zh, not &quot;%1&quot;</source>
        <translation>--lang 的取值应为 en、ru 或 zh，而不是“%1”</translation>
    </message>
    <message>
        <source>--size takes WxH with each side from 1 to %1, not &quot;%2&quot;</source>
        <translation>--size 的取值应为 WxH，每边 1 至 %1，而不是“%2”</translation>
    </message>
    <message>
        <source>--outline takes shell, screen or split, not &quot;%1&quot;</source>
        <translation>--outline 的取值应为 shell、screen 或 split，而不是“%1”</translation>
    </message>
    <message>
        <source>--outline-width takes a whole number of pixels from %1 to %2, not &quot;%3&quot;</source>
        <translation>--outline-width 的取值应为 %1 至 %2 之间的整数像素，而不是“%3”</translation>
    </message>
    <message>
        <source>--capture and --benchmark cannot run together</source>
        <translation>--capture 和 --benchmark 不能同时使用</translation>
    </message>
    <message>
        <source>--benchmark-output needs --benchmark</source>
        <translation>--benchmark-output 需要与 --benchmark 一起使用</translation>
    </message>
    <message>
        <source>--capture needs a file name</source>
        <translation>--capture 需要一个文件名</translation>
    </message>
    <message>
        <source>--capture writes the image format its file&apos;s suffix names (%1, or PNG without a suffix), not &quot;%2&quot;</source>
        <translation>--capture 按文件后缀确定图像格式（%1，无后缀时为 PNG），“%2”的后缀不在其中</translation>
    </message>
    <message>
        <source>--benchmark takes a number of seconds above 0 and up to %1, not &quot;%2&quot;</source>
        <translation>--benchmark 的取值应为大于 0 且不超过 %1 的秒数，而不是“%2”</translation>
    </message>
    <message>
        <source>--benchmark-output needs a file name</source>
        <translation>--benchmark-output 需要一个文件名</translation>
    </message>
    <message>
        <source>--select needs an object&apos;s name or number</source>
        <translation>--select 需要对象的名称或编号</translation>
    </message>
    <message>
        <source>--select takes house or tree, not &quot;%1&quot;</source>
        <translation>--select 的取值应为 house 或 tree，而不是“%1”</translation>
    </message>
    <message>
        <source>%1: %2 (try --help)</source>
        <translation>%1：%2（请尝试 --help）</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>the scene needs OpenGL 3.3 or newer, which this system does not offer</source>
        <translation>场景需要 OpenGL 3.3 或更高版本，但本系统不提供</translation>
    </message>
</context>
<context>
    <name>ControlsHelp</name>
    <message>
        <source>Window too small for help</source>
        <translation>窗口太小，无法显示帮助</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>鼠标</translation>
    </message>
    <message>
        <source>middle-button drag</source>
        <translation>按住中键拖动</translation>
    </message>
    <message>
        <source>orbit about the origin</source>
        <translation>绕原点环绕</translation>
    </message>
    <message>
        <source>right-button drag</source>
        <translation>按住右键拖动</translation>
    </message>
    <message>
        <source>pan: the scene follows the mouse</source>
        <translation>平移：场景跟随鼠标</translation>
    </message>
    <message>
        <source>wheel</source>
        <comment>the mouse wheel</comment>
        <translation>滚轮</translation>
    </message>
    <message>
        <source>zoom; finer wheels in proportion</source>
        <translation>缩放；高精度滚轮按比例缩放</translation>
    </message>
    <message>
        <source>left click</source>
        <comment>the left mouse button pressed and released</comment>
        <translation>左键单击</translation>
    </message>
    <message>
        <source>select an object</source>
        <translation>选择对象</translation>
    </message>
    <message>
        <source>Touchpad, one-button mouse</source>
        <translation>触控板、单键鼠标</translation>
    </message>
    <message>
        <source>Ctrl + left drag</source>
        <translation>Ctrl + 左键拖动</translation>
    </message>
    <message>
        <source>orbit, as a middle drag</source>
        <translation>环绕，同中键拖动</translation>
    </message>
    <message>
        <source>Shift + left drag</source>
        <translation>Shift + 左键拖动</translation>
    </message>
    <message>
        <source>pan, as a right drag</source>
        <translation>平移，同右键拖动</translation>
    </message>
    <message>
        <source>Touchpad</source>
        <translation>触控板</translation>
    </message>
    <message>
        <source>two-finger scroll</source>
        <translation>双指滚动</translation>
    </message>
    <message>
        <source>zoom, as the wheel</source>
        <translation>缩放，同滚轮</translation>
    </message>
    <message>
        <source>pinch</source>
        <comment>two fingers moving together or apart</comment>
        <translation>双指捏合</translation>
    </message>
    <message>
        <source>zoom</source>
        <comment>move the view closer or farther</comment>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>键盘</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>←、→</translation>
    </message>
    <message>
        <source>turn</source>
        <comment>turn the view about the vertical axis</comment>
        <translation>水平旋转</translation>
    </message>
    <message>
        <source>Up, Down</source>
        <translation>↑、↓</translation>
    </message>
    <message>
        <source>tilt</source>
        <comment>tilt the view up or down</comment>
        <translation>俯仰</translation>
    </message>
    <message>
        <source>Shift + arrows</source>
        <translation>Shift + 方向键</translation>
    </message>
    <message>
        <source>pan</source>
        <comment>move the view sideways, as a camera pans</comment>
        <translation>平移</translation>
    </message>
    <message>
        <source>+, =, Page Up</source>
        <translation>+、=、Page Up</translation>
    </message>
    <message>
        <source>zoom in one notch</source>
        <translation>放大一级</translation>
    </message>
    <message>
        <source>-, Page Down</source>
        <translation>-、Page Down</translation>
    </message>
    <message>
        <source>zoom out one notch</source>
        <translation>缩小一级</translation>
    </message>
    <message>
        <source>Tab, Shift + Tab</source>
        <translation>Tab、Shift + Tab</translation>
    </message>
    <message>
        <source>select the next, the previous object</source>
        <translation>选择下一个、上一个对象</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>back to the start view</source>
        <translation>回到初始视图</translation>
    </message>
    <message>
        <source>1 to 6</source>
        <translation>1 至 6</translation>
    </message>
    <message>
        <source>the frame, or one of its passes</source>
        <comment>show the finished frame or one rendering pass</comment>
        <translation>完整帧或其中一个渲染通道</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>outline: stencil shell or screen-space</source>
        <comment>switch between the two ways of drawing the outline</comment>
        <translation>轮廓描边：模板外壳或屏幕空间</translation>
    </message>
    <message>
        <source>[, ]</source>
        <translation>[、]</translation>
    </message>
    <message>
        <source>screen-space outline narrower, wider</source>
        <translation>屏幕空间轮廓变窄、变宽</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>both outlines, split through the object</source>
        <translation>两种轮廓，沿对象分屏对比</translation>
    </message>
    <message>
        <source>Ctrl + O</source>
        <translation>Ctrl + O</translation>
    </message>
    <message>
        <source>open a model, or drop its file</source>
        <translation>打开模型，或拖入其文件</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>cancel opening a model</source>
        <translation>取消打开模型</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>back to the house and the tree</source>
        <translation>回到房子和树</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>write the selected object&apos;s label</source>
        <translation>编辑所选对象的标签</translation>
    </message>
    <message>
        <source>F1, ?</source>
        <translation>F1、?</translation>
    </message>
    <message>
        <source>show or hide this help</source>
        <translation>显示或隐藏本帮助</translation>
    </message>
    <message>
        <source>Ctrl + Q</source>
        <translation>Ctrl + Q</translation>
    </message>
    <message>
        <source>quit</source>
        <comment>close the viewer</comment>
        <translation>退出</translation>
    </message>
    <message>
        <source>Touch screen</source>
        <translation>触摸屏</translation>
    </message>
    <message>
        <source>tap</source>
        <comment>a short touch</comment>
        <translation>轻触</translation>
    </message>
    <message>
        <source>select, as a left click</source>
        <translation>选择，同左键单击</translation>
    </message>
    <message>
        <source>one-finger drag</source>
        <translation>单指拖动</translation>
    </message>
    <message>
        <source>orbit</source>
        <comment>turn the view about the scene&apos;s centre</comment>
        <translation>环绕</translation>
    </message>
    <message>
        <source>two-finger drag</source>
        <translation>双指拖动</translation>
    </message>
    <message>
        <source>%1 (continued)</source>
        <extracomment>The heading over a device&apos;s rows where they go on in the next column.</extracomment>
        <translation>%1（续）</translation>
    </message>
    <message>
        <source>select</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>选择</translation>
    </message>
    <message>
        <source>zoom in</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>放大</translation>
    </message>
    <message>
        <source>zoom out</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>缩小</translation>
    </message>
    <message>
        <source>next, previous object</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>下一个、上一个对象</translation>
    </message>
    <message>
        <source>start view</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>初始视图</translation>
    </message>
    <message>
        <source>frame or a pass</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>帧或通道</translation>
    </message>
    <message>
        <source>outline method</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>轮廓方式</translation>
    </message>
    <message>
        <source>outline narrower, wider</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>轮廓变窄、变宽</translation>
    </message>
    <message>
        <source>split outlines</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>分屏对比轮廓</translation>
    </message>
    <message>
        <source>open a model</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>打开模型</translation>
    </message>
    <message>
        <source>cancel opening</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>取消打开</translation>
    </message>
    <message>
        <source>back to the scene</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>回到默认场景</translation>
    </message>
    <message>
        <source>write a label</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>编辑标签</translation>
    </message>
    <message>
        <source>this help</source>
        <comment>short effect</comment>
        <extracomment>A few words of the effect, for a small window.</extracomment>
        <translation>本帮助</translation>
    </message>
</context>
<context>
    <name>FontCollection</name>
    <message>
        <source>FreeType could not start: no text can be drawn</source>
        <translation>FreeType 无法启动：无法绘制任何文字</translation>
    </message>
    <message>
        <source>fontconfig could not load its configuration</source>
        <translation>fontconfig 无法加载其配置</translation>
    </message>
    <message>
        <source>FreeType could not start</source>
        <translation>FreeType 无法启动</translation>
    </message>
    <message>
        <source>Font %1 skipped: %2</source>
        <translation>已跳过字体 %1：%2</translation>
    </message>
</context>
<context>
    <name>FrameBenchmark</name>
    <message>
        <source>no frame could be timed: the OpenGL context offers no timer queries</source>
        <translation>无法为任何一帧计时：该 OpenGL 上下文不支持计时器查询</translation>
    </message>
    <message>
        <source>only %1 of the %2 drawn in %3 s could be timed on the GPU</source>
        <translation>%3 秒内绘制了 %2，其中只有 %1 帧能在 GPU 上计时</translation>
    </message>
    <message>
        <source>the benchmark passed its deadline of %1 s with %2 measured; a window that is minimised or hidden draws no frames</source>
        <translation>基准测试超出了 %1 秒的时限，仅测得 %2；最小化或隐藏的窗口不会绘制任何帧</translation>
    </message>
</context>
<context>
    <name>FrameCapture</name>
    <message>
        <source>cannot capture</source>
        <translation>无法截取帧</translation>
    </message>
    <message>
        <source>cannot capture: no memory for a picture of %1 × %2 device pixels</source>
        <translation>无法截取帧：内存不足，无法容纳 %1 × %2 设备像素的图像</translation>
    </message>
    <message>
        <source>the file took only part of the picture</source>
        <translation>文件只写入了部分图像</translation>
    </message>
</context>
<context>
    <name>FramebufferLimit</name>
    <message>
        <source>%1 device pixels are more than this OpenGL draws (%2 on a side)</source>
        <translation>%1 设备像素超出此 OpenGL 的绘制上限（每边 %2）</translation>
    </message>
    <message>
        <source>OpenGL could not make a framebuffer of %1 device pixels</source>
        <translation>OpenGL 无法创建 %1 设备像素的帧缓冲区</translation>
    </message>
</context>
<context>
    <name>ImageDecoding</name>
    <message>
        <source>it has no pixels</source>
        <translation>图像没有像素</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, more than the %3 on a side this viewer draws</source>
        <translation>图像为 %1 x %2 像素，超出本查看器每边 %3 的上限</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, more than the 256 MiB of pixels this viewer draws</source>
        <translation>图像为 %1 x %2 像素，超出本查看器 256 MiB 像素的上限</translation>
    </message>
    <message>
        <source>it is not an image this viewer decodes</source>
        <translation>这不是本查看器能解码的图像</translation>
    </message>
    <message>
        <source>its size cannot be read</source>
        <translation>无法读取其尺寸</translation>
    </message>
    <message>
        <source>it cannot be decoded: %1</source>
        <translation>无法解码：%1</translation>
    </message>
    <message>
        <source>there is no memory for its pixels</source>
        <translation>没有足够内存存放其像素</translation>
    </message>
</context>
<context>
    <name>ImportLimits</name>
    <message>
        <source>cannot limit the importer: %1</source>
        <translation>无法限制导入进程：%1</translation>
    </message>
    <message>
        <source>cannot limit the importer: its memory map is unreadable</source>
        <translation>无法限制导入进程：无法读取其内存映射</translation>
    </message>
</context>
<context>
    <name>ImportOverlay</name>
    <message>
        <source>Opening %1: %2 %  (Esc cancels)</source>
        <translation>正在打开 %1：%2 %（按 Esc 取消）</translation>
    </message>
</context>
<context>
    <name>ImportProcess</name>
    <message>
        <source>the import took longer than %1 s</source>
        <translation>导入耗时超过 %1 秒</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: the import was cancelled</source>
        <translation>无法打开“%1”：导入已取消</translation>
    </message>
    <message>
        <source>the link leads nowhere</source>
        <translation>链接指向的目标不存在</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>没有这个文件</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>这不是普通文件</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>权限不足</translation>
    </message>
    <message>
        <source>the importer cannot start: %1</source>
        <translation>导入进程无法启动：%1</translation>
    </message>
    <message>
        <source>the importer ended with status %1</source>
        <translation>导入进程以状态 %1 退出</translation>
    </message>
    <message>
        <source>the importer crashed (signal %1)</source>
        <translation>导入进程崩溃（信号 %1）</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
</context>
<context>
    <name>ImportSandbox</name>
    <message>
        <source>cannot close the importer off (%1: %2)</source>
        <translation>无法隔离导入进程（%1：%2）</translation>
    </message>
</context>
<context>
    <name>ImportWorker</name>
    <message>
        <source>the import needed more than %1 MiB</source>
        <translation>导入所需内存超过 %1 MiB</translation>
    </message>
</context>
<context>
    <name>ModelCheck</name>
    <message>
        <source>the file holds no mesh</source>
        <translation>文件中没有网格</translation>
    </message>
    <message>
        <source>more than %1 objects</source>
        <translation>对象超过 %1 个</translation>
    </message>
    <message>
        <source>more triangles than one buffer holds</source>
        <translation>三角形数量超出单个缓冲区的容量</translation>
    </message>
    <message>
        <source>object %1: %2</source>
        <translation>对象 %1：%2</translation>
    </message>
    <message>
        <source>no whole vertices</source>
        <translation>没有完整的顶点</translation>
    </message>
    <message>
        <source>vertex arrays of different lengths</source>
        <translation>顶点数组长度不一致</translation>
    </message>
    <message>
        <source>no whole triangles</source>
        <translation>没有完整的三角形</translation>
    </message>
    <message>
        <source>a triangle refers to vertex %1 of %2</source>
        <translation>某个三角形引用了第 %1 个顶点（共 %2 个）</translation>
    </message>
    <message>
        <source>no material %1</source>
        <translation>没有材质 %1</translation>
    </message>
    <message>
        <source>no image %1</source>
        <translation>没有图像 %1</translation>
    </message>
    <message>
        <source>a transform that is not finite</source>
        <translation>变换矩阵含有非有限值</translation>
    </message>
    <message>
        <source>a vertex beyond %1 m</source>
        <translation>有顶点超出 %1 米</translation>
    </message>
</context>
<context>
    <name>ModelImages</name>
    <message>
        <source>embedded texture &quot;%1&quot; cannot be used: %2; drawing the base colour</source>
        <translation>无法使用内嵌纹理“%1”：%2；改用基础色绘制</translation>
    </message>
    <message>
        <source>texture &quot;%1&quot; not found; drawing the base colour</source>
        <translation>未找到纹理“%1”；改用基础色绘制</translation>
    </message>
    <message>
        <source>texture &quot;%1&quot; cannot be used: %2; drawing the base colour</source>
        <translation>无法使用纹理“%1”：%2；改用基础色绘制</translation>
    </message>
    <message>
        <source>the file holds no such texture</source>
        <translation>文件中没有这个纹理</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>其中没有数据</translation>
    </message>
</context>
<context>
    <name>ModelImporter</name>
    <message>
        <source>the file holds no triangles to draw</source>
        <translation>文件中没有可绘制的三角形</translation>
    </message>
    <message>
        <source>assimp gives no reason</source>
        <translation>assimp 未给出原因</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>the %1 file does not read: %2</source>
        <translation>无法读取该 %1 文件：%2</translation>
    </message>
</context>
<context>
    <name>ModelLabels</name>
    <message numerus="yes">
        <source>%1 triangle(s)</source>
        <extracomment>%1 is the count, written with the thousands separators of English.</extracomment>
        <translation>
            <numerusform>%1 个三角形</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ModelOpener</name>
    <message>
        <source>Models (*.gltf *.glb *.obj *.ply *.stl *.fbx *.dae);;glTF 2.0 (*.gltf *.glb);;OBJ (*.obj);;PLY (*.ply);;STL (*.stl);;FBX (*.fbx);;COLLADA (*.dae);;All files (*)</source>
        <extracomment>Qt&apos;s file-dialog filters: translate the names before the brackets only.</extracomment>
        <translation>模型 (*.gltf *.glb *.obj *.ply *.stl *.fbx *.dae);;glTF 2.0 (*.gltf *.glb);;OBJ (*.obj);;PLY (*.ply);;STL (*.stl);;FBX (*.fbx);;COLLADA (*.dae);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>ModelSniffer</name>
    <message>
        <source>not a model this viewer reads: it reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA</source>
        <translation>不是本查看器能读取的模型：它支持 glTF 2.0、OBJ、PLY、STL、FBX 和 COLLADA</translation>
    </message>
    <message>
        <source>the glTF binary is cut short: it holds no whole header</source>
        <translation>glTF 二进制文件不完整：没有完整的文件头</translation>
    </message>
    <message>
        <source>a glTF 1.0 model: this viewer reads glTF 2.0, OBJ, PLY, STL, FBX and COLLADA</source>
        <translation>这是 glTF 1.0 模型：本查看器支持 glTF 2.0、OBJ、PLY、STL、FBX 和 COLLADA</translation>
    </message>
    <message>
        <source>the glTF binary is cut short: its header counts %1 bytes, the file holds %2</source>
        <translation>glTF 二进制文件不完整：文件头声明 %1 字节，文件实际只有 %2</translation>
    </message>
    <message>
        <source>the PLY header is cut short: it has no end_header line</source>
        <translation>PLY 文件头不完整：缺少 end_header 行</translation>
    </message>
    <message>
        <source>glTF 2.0 binary</source>
        <translation>glTF 2.0 二进制</translation>
    </message>
    <message>
        <source>binary STL</source>
        <translation>二进制 STL</translation>
    </message>
    <message>
        <source>binary FBX</source>
        <translation>二进制 FBX</translation>
    </message>
</context>
<context>
    <name>ModelStreamReader</name>
    <message>
        <source>the importer&apos;s answer is broken: %1</source>
        <translation>导入进程的回应已损坏：%1</translation>
    </message>
</context>
<context>
    <name>ObjectLookup</name>
    <message>
        <source>no object &quot;%1&quot; in &quot;%2&quot;: give a name or a number from 1 to %3</source>
        <translation>“%2”中没有对象“%1”：请给出名称或 1 到 %3 之间的编号</translation>
    </message>
</context>
<context>
    <name>OpenGLRequirement</name>
    <message>
        <source>OpenGL 3.3 or newer is needed; this system offers %1</source>
        <extracomment>%1 names the OpenGL version and renderer found, such as &quot;OpenGL 2.1 (llvmpipe)&quot;.</extracomment>
        <translation>需要 OpenGL 3.3 或更高版本；本系统提供的是 %1</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>it is a directory</source>
        <translation>这是一个目录</translation>
    </message>
    <message>
        <source>it is a socket</source>
        <translation>这是套接字</translation>
    </message>
    <message>
        <source>it is a block device</source>
        <translation>这是块设备</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
</context>
<context>
    <name>PassViews</name>
    <message>
        <source>2 · stencil buffer | screen-space mask</source>
        <extracomment>Two views side by side, left of the bar the stencil method&apos;s.</extracomment>
        <translation>2 · 模板缓冲区 | 屏幕空间遮罩</translation>
    </message>
    <message>
        <source>3 · outline shell | jump-flood distance</source>
        <translation>3 · 轮廓外壳 | 跳跃泛洪距离</translation>
    </message>
    <message>
        <source>4 · each method&apos;s band, where the stencil is not 1</source>
        <extracomment>The band: the outline&apos;s ring of pixels, before it is coloured.</extracomment>
        <translation>4 · 各方法的描边带，位于模板值不为 1 处</translation>
    </message>
    <message>
        <source>1 · screen-space outline, %1 px</source>
        <extracomment>The finished frame; %1 is the outline&apos;s width in pixels.</extracomment>
        <translation>1 · 屏幕空间轮廓描边，%1 像素</translation>
    </message>
    <message>
        <source>2 · screen-space mask: the silhouette white</source>
        <translation>2 · 屏幕空间遮罩：轮廓剪影为白色</translation>
    </message>
    <message>
        <source>3 · jump-flood distance: white beyond the band</source>
        <translation>3 · 跳跃泛洪距离：描边带以外为白色</translation>
    </message>
    <message>
        <source>4 · band: distance 0 to %1 px, where the stencil is not 1</source>
        <translation>4 · 描边带：距离 0 至 %1 像素，位于模板值不为 1 处</translation>
    </message>
    <message>
        <source>2 · stencil buffer: 1 white, 0 black</source>
        <translation>2 · 模板缓冲区：1 为白，0 为黑</translation>
    </message>
    <message>
        <source>3 · outline shell, no stencil test</source>
        <extracomment>The shell: the object&apos;s enlarged copy whose rim shows as the outline.</extracomment>
        <translation>3 · 轮廓外壳，不做模板测试</translation>
    </message>
    <message>
        <source>4 · band: the shell where the stencil is not 1</source>
        <translation>4 · 描边带：模板值不为 1 处的外壳</translation>
    </message>
    <message>
        <source>5 · pick image: a colour per object</source>
        <translation>5 · 拾取图像：每个对象一种颜色</translation>
    </message>
    <message>
        <source>5 · pick image: house red, tree green</source>
        <translation>5 · 拾取图像：房子为红，树为绿</translation>
    </message>
    <message>
        <source>6 · labels as their distance field</source>
        <extracomment>The labels&apos; letters drawn as the signed distance field they are made from.</extracomment>
        <translation>6 · 标签的距离场</translation>
    </message>
    <message>
        <source>stencil shell</source>
        <extracomment>The labels either side of the split: the outline drawn by each method.</extracomment>
        <translation>模板外壳</translation>
    </message>
    <message>
        <source>screen-space, %1 px</source>
        <translation>屏幕空间，%1 像素</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>显示命令行选项的帮助。</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>显示帮助，包括 Qt 特有的选项。</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>显示版本信息。</translation>
    </message>
</context>
<context>
    <name>QtOptions</name>
    <message>
        <source>Activates the QML/JS debugger with a specified port. The value must be of format port:1234[,block]. &quot;block&quot; makes the application wait for a connection.</source>
        <translation>在指定端口上启用 QML/JS 调试器。取值格式必须为 port:1234[,block]；加上“block”时应用程序会等待调试器连接。</translation>
    </message>
    <message>
        <source>QPA plugin. See QGuiApplication documentation for available options for each plugin.</source>
        <translation>QPA 插件。各插件可用的选项请参阅 QGuiApplication 文档。</translation>
    </message>
    <message>
        <source>Path to the platform plugins.</source>
        <translation>平台插件的路径。</translation>
    </message>
    <message>
        <source>Platform theme.</source>
        <translation>平台主题。</translation>
    </message>
    <message>
        <source>Additional plugins to load, can be specified multiple times.</source>
        <translation>要额外加载的插件，可多次指定。</translation>
    </message>
    <message>
        <source>Window geometry for the main window, using the X11-syntax, like 100x100+50+50.</source>
        <translation>主窗口的几何尺寸，使用 X11 语法，例如 100x100+50+50。</translation>
    </message>
    <message>
        <source>Default window icon.</source>
        <translation>默认窗口图标。</translation>
    </message>
    <message>
        <source>Title of the first window.</source>
        <translation>第一个窗口的标题。</translation>
    </message>
    <message>
        <source>Sets the application&apos;s layout direction to Qt::RightToLeft (debugging helper).</source>
        <translation>将应用程序的布局方向设为 Qt::RightToLeft（调试用）。</translation>
    </message>
    <message>
        <source>Restores the application from an earlier session.</source>
        <translation>从先前的会话恢复应用程序。</translation>
    </message>
    <message>
        <source>Widget style, such as fusion or windows.</source>
        <translation>部件样式，例如 fusion 或 windows。</translation>
    </message>
    <message>
        <source>Style sheet of the application&apos;s widgets.</source>
        <translation>应用程序部件的样式表。</translation>
    </message>
    <message>
        <source>Prints how many widgets were left undestroyed at exit.</source>
        <translation>退出时输出有多少部件未被销毁。</translation>
    </message>
    <message>
        <source>X11: the X server to connect to.</source>
        <translation>X11：要连接的 X 服务器。</translation>
    </message>
    <message>
        <source>X11: the same as -qwindowgeometry.</source>
        <translation>X11：等同于 -qwindowgeometry。</translation>
    </message>
    <message>
        <source>X11: the same as -qwindowtitle.</source>
        <translation>X11：等同于 -qwindowtitle。</translation>
    </message>
    <message>
        <source>X11: the same as -qwindowicon.</source>
        <translation>X11：等同于 -qwindowicon。</translation>
    </message>
    <message>
        <source>X11: the application&apos;s name in window-manager properties.</source>
        <translation>X11：窗口管理器属性中的应用程序名称。</translation>
    </message>
    <message>
        <source>X11: the visual to use.</source>
        <translation>X11：要使用的 visual（视觉类型）。</translation>
    </message>
    <message>
        <source>X11: never grab the mouse or the keyboard (debugging helper).</source>
        <translation>X11：从不独占鼠标或键盘（调试用）。</translation>
    </message>
    <message>
        <source>X11: grab even while a debugger runs.</source>
        <translation>X11：即使调试器正在运行也照常独占。</translation>
    </message>
    <message>
        <source>Loads the testability plugin.</source>
        <translation>加载 testability 插件。</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>这是文件夹，不是文件</translation>
    </message>
    <message>
        <source>it is a FIFO, not a file</source>
        <translation>这是 FIFO，不是文件</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>这是设备，不是文件</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>这是套接字，不是文件</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>这不是普通文件</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>没有这个文件</translation>
    </message>
    <message>
        <source>permission denied: the file cannot be read</source>
        <translation>权限不足：无法读取文件</translation>
    </message>
    <message>
        <source>too many symbolic links</source>
        <translation>符号链接层级过多</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>no file named</source>
        <translation>未指定文件</translation>
    </message>
    <message>
        <source>the file is larger than the %1 this viewer reads</source>
        <translation>文件大小超出本查看器可读取的 %1</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>KiB</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>MiB</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>GiB</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>TiB</translation>
    </message>
    <message numerus="yes">
        <source>%1 byte(s)</source>
        <translation>
            <numerusform>%1 字节</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Stencil Outlining. OpenGL 3.3, Qt5, Quorrel</source>
        <translation>Stencil Outlining。OpenGL 3.3、Qt5、Quorrel</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>The window&apos;s title while a model is shown: %1 is its file name, %2 the title.</extracomment>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Open a model</source>
        <translation>打开模型</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>cannot open a window</source>
        <translation>无法打开窗口</translation>
    </message>
    <message>
        <source>cannot draw</source>
        <translation>无法绘制</translation>
    </message>
    <message>
        <source>cannot draw a window of %1x%2 here: %3</source>
        <translation>此环境下无法绘制 %1x%2 的窗口：%3</translation>
    </message>
</context>
</TS>
