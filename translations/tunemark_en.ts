<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CalibrationDialog</name>
    <message>
        <source>校准反应时间</source>
        <translation>Calibrate Reaction Time</translation>
    </message>
    <message>
        <source>单击“开始”后将播放 %1 声咔哒声。请在每次听到咔哒声时按一下空格键，就像为歌词打时间标签时那样。</source>
        <translation>Click Start to hear %1 clicks. Press Space each time you hear a click, just as you do when time-stamping lyrics.</translation>
    </message>
    <message>
        <source>当前反应时间：%1 毫秒</source>
        <translation>Current reaction time: %1 ms</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>归零</source>
        <translation>Reset to 0</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请在每次听到咔哒声时按空格键……</source>
        <translation>Press Space on each click…</translation>
    </message>
    <message>
        <source>再测一次</source>
        <translation>Run Again</translation>
    </message>
    <message>
        <source>靠近咔哒声的按键太少（共按了 %1 次，至少需要 %2 次），请再测一次。</source>
        <translation>Too few presses came near a click (%1 in all; at least %2 are needed). Please try again.</translation>
    </message>
    <message>
        <source>反应时间：%1 毫秒（中位绝对偏差 %2 毫秒，有效按键 %3 次）</source>
        <translation>Reaction time: %1 ms (median absolute deviation %2 ms, %3 presses counted)</translation>
    </message>
    <message>
        <source>您比咔哒声按得早；保留后时间标签不提前。</source>
        <translation>You pressed ahead of the clicks; if you keep this, time tags are not moved earlier.</translation>
    </message>
    <message>
        <source>保留这个值吗？以后打上的时间标签都将提前 %1 毫秒。</source>
        <translation>Keep this value? Time tags stamped from now on will be %1 ms earlier.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>把歌词文件写入每首歌曲的标签（FILE 为歌曲），不打开窗口。</source>
        <translation>Write the lyrics file into the tags of each song (the FILEs are songs), without a window.</translation>
    </message>
    <message>
        <source>--embed 需要至少一首歌曲。</source>
        <translation>--embed needs at least one song.</translation>
    </message>
    <message>
        <source>：歌词已写入</source>
        <translation>: lyrics written</translation>
    </message>
    <message>
        <source>边听歌边为歌词打上时间标签，保存为 LRC 文件。</source>
        <translation>Time song lyrics by ear and save them as LRC files.</translation>
    </message>
    <message>
        <source>要打开的歌曲（MP3、WAV、FLAC、Ogg）或歌词文件（.lrc、.txt）。</source>
        <translation>Songs (MP3, WAV, FLAC, Ogg) or one lyrics file (.lrc, .txt) to open.</translation>
    </message>
    <message>
        <source>请运行 'tunemark --help' 查看用法。</source>
        <translation>Try 'tunemark --help'.</translation>
    </message>
</context>
<context>
    <name>CoreMessage</name>
    <message>
        <source>歌曲文件是只读的，不能写入!</source>
        <translation>The song file is read-only and cannot be written!</translation>
    </message>
    <message>
        <source>歌曲文件已损坏!</source>
        <translation>The song file is damaged!</translation>
    </message>
    <message>
        <source>不支持在这种格式的歌曲里保存歌词!</source>
        <translation>Lyrics cannot be saved in songs of this format!</translation>
    </message>
    <message>
        <source>写入后歌曲的音频数据与原来的不同，歌曲没有改动!</source>
        <translation>Writing would have changed the song's audio data; the song was left unchanged!</translation>
    </message>
    <message>
        <source>歌词没能完整写进歌曲，歌曲没有改动!</source>
        <translation>The lyrics could not be written into the song completely; the song was left unchanged!</translation>
    </message>
    <message>
        <source>写入时歌曲文件被别的程序改动或替换了，歌曲没有改动!</source>
        <translation>Another program changed or replaced the song while it was being written; the song was left unchanged!</translation>
    </message>
    <message>
        <source>歌曲标签写入失败!</source>
        <translation>The song's tags could not be written!</translation>
    </message>
    <message>
        <source>不能在歌曲里保存歌词!</source>
        <translation>Lyrics cannot be saved in the song!</translation>
    </message>
    <message>
        <source>文件太大（超过100 MB），不能打开!</source>
        <translation>The file is too large (over 100 MB) to open!</translation>
    </message>
    <message>
        <source>歌词行太多，不能打开!</source>
        <translation>The file has too many lyric lines to open!</translation>
    </message>
</context>
<context>
    <name>ErrorList</name>
    <message>
        <source>以及另外 %1 个。</source>
        <translation>and %1 more.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>全部平移</source>
        <translation>Shift all tags</translation>
    </message>
    <message>
        <source>所有时间标签平移（毫秒，负数提前）：</source>
        <translation>Shift every time tag by (ms, negative for earlier):</translation>
    </message>
    <message>
        <source>歌词已修改，是否保存？</source>
        <translation>The lyrics have changed. Save them?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>（未保存过的歌词）</source>
        <translation>(lyrics never saved)</translation>
    </message>
    <message>
        <source>上次运行没有正常结束，留下了未保存的歌词：
%1
最后修改于 %2。</source>
        <translation>Tunemark did not close normally last time and left unsaved lyrics:
%1
Last changed %2.</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>丢弃</source>
        <translation>Discard</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>从歌曲标签填写</source>
        <translation>Fill in from the song's tags</translation>
    </message>
    <message>
        <source>打开歌曲内的歌词</source>
        <translation>Open the lyrics in the song</translation>
    </message>
    <message>
        <source>保存到歌曲</source>
        <translation>Save into the song</translation>
    </message>
    <message>
        <source>歌曲内没有歌词!</source>
        <translation>The song holds no lyrics!</translation>
    </message>
    <message>
        <source>歌词已保存到歌曲中。</source>
        <translation>The lyrics were saved into the song.</translation>
    </message>
    <message>
        <source>歌词</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>提示：播放歌曲时，单击歌词前的时间标签，可将当前时间添加至时间标签。</source>
        <translation>Tip: while a song plays, click the time tag in front of a lyric line to stamp the current time into it.</translation>
    </message>
    <message>
        <source> MP3设置  </source>
        <translation> Songs  </translation>
    </message>
    <message>
        <source>歌曲列表</source>
        <translation>Song list</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>上一曲</source>
        <translation>Previous song</translation>
    </message>
    <message>
        <source>退后5秒</source>
        <translation>Back 5 seconds</translation>
    </message>
    <message>
        <source>前进5秒</source>
        <translation>Forward 5 seconds</translation>
    </message>
    <message>
        <source>下一曲</source>
        <translation>Next song</translation>
    </message>
    <message>
        <source>播放位置</source>
        <translation>Play position</translation>
    </message>
    <message>
        <source>歌曲总长</source>
        <translation>Song length</translation>
    </message>
    <message>
        <source>歌词预览</source>
        <translation>Lyrics preview</translation>
    </message>
    <message>
        <source>歌词设置 </source>
        <translation> Lyrics </translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>后插一行</source>
        <translation>Insert a line after this one</translation>
    </message>
    <message>
        <source>删除当前行</source>
        <translation>Delete this line</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>歌曲名称</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>演唱者</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>专辑名称</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>偏移</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>把歌曲总时间均匀分配到各时间标签，如未分配，请再单击一次</source>
        <translation>Spread the song's length evenly over the time tags (if nothing happens, click again)</translation>
    </message>
    <message>
        <source>均匀分配时间</source>
        <translation>Spread evenly</translation>
    </message>
    <message>
        <source>时间标签%1</source>
        <translation>Time tag %1</translation>
    </message>
    <message>
        <source>      歌 词</source>
        <translation>      Lyrics</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt|歌词文件(*.lrc)|*.lrc</source>
        <translation>Text files (*.txt)|*.txt|Lyrics files (*.lrc)|*.lrc</translation>
    </message>
    <message>
        <source>MP3音乐(*.mp3)|*.mp3|所有文件(*.*)|*.*</source>
        <translation>MP3 music (*.mp3)|*.mp3|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>文件不存在!</source>
        <translation>The file does not exist!</translation>
    </message>
    <message>
        <source>不支持的文件格式或其他程序占用音频设备!</source>
        <translation>Unsupported file format, or another program is using the audio device!</translation>
    </message>
    <message>
        <source>请先打开一首歌曲!</source>
        <translation>Please open a song first!</translation>
    </message>
    <message>
        <source>请先打开歌词文件!</source>
        <translation>Please open a lyrics file first!</translation>
    </message>
    <message>
        <source>添加时间标签</source>
        <translation>Stamp the time tag</translation>
    </message>
    <message>
        <source>从当前行播放</source>
        <translation>Play from the current row</translation>
    </message>
    <message>
        <source>提前10毫秒</source>
        <translation>10 ms earlier</translation>
    </message>
    <message>
        <source>推后10毫秒</source>
        <translation>10 ms later</translation>
    </message>
    <message>
        <source>提前100毫秒</source>
        <translation>100 ms earlier</translation>
    </message>
    <message>
        <source>推后100毫秒</source>
        <translation>100 ms later</translation>
    </message>
    <message>
        <source>全部平移…</source>
        <translation>Shift all tags…</translation>
    </message>
    <message>
        <source>逐字计时</source>
        <translation>Word timing</translation>
    </message>
    <message>
        <source>与下一个字合并</source>
        <translation>Merge with next word</translation>
    </message>
    <message>
        <source>拆分当前字</source>
        <translation>Split current word</translation>
    </message>
    <message>
        <source>上一个字</source>
        <translation>Previous word</translation>
    </message>
    <message>
        <source>下一个字</source>
        <translation>Next word</translation>
    </message>
    <message>
        <source>空格键逐字添加时间标签（Ctrl+K 关闭）</source>
        <translation>Space stamps each word in turn (Ctrl+K turns it off)</translation>
    </message>
    <message>
        <source>暂停/继续</source>
        <translation>Pause/Resume</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>播放速度</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>加快</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>减慢</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>校准反应时间…</source>
        <translation>Calibrate reaction time…</translation>
    </message>
    <message>
        <source>时间标签精度</source>
        <translation>Time tag precision</translation>
    </message>
    <message>
        <source>0.01 秒 [mm:ss.xx]</source>
        <translation>0.01 s [mm:ss.xx]</translation>
    </message>
    <message>
        <source>0.001 秒 [mm:ss.xxx]</source>
        <translation>0.001 s [mm:ss.xxx]</translation>
    </message>
    <message>
        <source>将偏移写入时间标签</source>
        <translation>Apply the offset to the tags</translation>
    </message>
    <message>
        <source>试听标签前500毫秒</source>
        <translation>Audition 500 ms before the tag</translation>
    </message>
    <message>
        <source>试听标签后500毫秒</source>
        <translation>Audition 500 ms after the tag</translation>
    </message>
    <message>
        <source>波形条</source>
        <translation>Waveform strip</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Tunemark 帮助</source>
        <translation>Tunemark Help</translation>
    </message>
    <message>
        <source>关于...</source>
        <translation>About</translation>
    </message>
    <message>
        <source>详细地址：</source>
        <translation>Address: </translation>
    </message>
    <message>
        <source>邮政编码：</source>
        <translation>Postcode: </translation>
    </message>
    <message>
        <source>电子邮件：</source>
        <translation>E-mail: </translation>
    </message>
    <message>
        <source>软件主页：</source>
        <translation>Home page: </translation>
    </message>
    <message>
        <source>调音组</source>
        <translation>The Tuning Team</translation>
    </message>
    <message>
        <source>Tunemark 开发组</source>
        <translation>Tunemark Developers</translation>
    </message>
    <message>
        <source>示例路 1 号</source>
        <translation>1 Example Road</translation>
    </message>
    <message>
        <source>联系方式</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>帮 助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>一、使用说明

1. 获取普通歌词：普通歌词指的是没有时间标签的歌词，可
以从网络搜索获得，也可以用记事本手工录入。
2. 转换为TXT格式：如果所得到的歌词格式不是TXT格式，也
不是LRC格式，则可以用复制粘贴的方法，将歌词复制到记事
本中，将其转换为TXT格式。
3. 编辑LRC歌词：运行本软件，首先打开MP3文件，再打开对
应的歌词文件（TXT或LRC格式）。单击“播放”按钮，开始播
放歌曲，播放歌曲时，在相应的时间标签上单击，即可将当前
时间添加至时间标签。歌曲播放完毕后，此时单击时间标签，
不会将当前时间添加至时间标签，这样可以修改有错误的时间
标签。
4. 保存LRC歌词：保存歌词时，单击“保存”按钮，会弹出另
存为对话框，在该对话框中，请直接单击“保存”按钮，该软
件自动以MP3歌曲的文件名作为歌词的文件名，并且保存的位
置与原MP3歌曲的位置一致。
5. 使用LRC歌词：重新单击“播放”按钮，该软件会自动调用
LRC歌词文件将歌词播放出来，此时可观察所编写的LRC歌词是
否准确，如果是出现时间整体的偏移，可在“偏移”输入框中
输入偏移量（单位为毫秒），输入正值，表示时间往后偏移；
输入负值，表示时间往前偏移。
6. 歌词文件的编码：本软件可打开UTF-8、GB18030（GBK）
和带字节顺序标记的UTF-16编码的歌词文件。UTF-16编码的
文件打开后按UTF-8编码显示，保存时也以UTF-8编码写入。</source>
        <translation>How to use Tunemark

1. Get the plain lyrics: lyrics without time tags, found on the web or typed into any text editor.
2. Make them a TXT file: if the lyrics are in a format other than TXT or LRC, copy and paste them into a text editor and save them as a TXT file.
3. Time the lyrics: open the song first, then its lyrics (a TXT or LRC file). Click "Play"; while the song plays, click the time tag in front of each line as it is sung, and the current time is stamped into it. Once the song has ended, clicking a time tag no longer stamps it, so that wrong tags can be corrected by typing.
4. Save the LRC lyrics: click "Save" and, in the dialog that opens, simply click "Save": the lyrics take the song's file name and are saved in the song's folder.
5. Use the LRC lyrics: click "Play" again and the banner shows each line at its time, so you can hear whether the timing is right. If all lines come too early or too late, enter an offset in milliseconds in the "Offset" box: a positive value moves the lines later, a negative one earlier.
6. Encodings: Tunemark opens lyrics files in UTF-8, in GB18030 (GBK) and in UTF-16 with a byte-order mark. A UTF-16 file is shown as UTF-8 once opened, and saved as UTF-8.</translation>
    </message>
    <message>
        <source>二、键盘操作

以下按键在表格获得焦点、没有单元格正在编辑时有效。播放
歌曲时，时间已到的最后一行以浅色背景显示。
1. 空格键：播放歌曲时，将当前时间添加至当前行、当前列
的时间标签（当前列为歌词列时添加至“时间标签1”），然后
当前单元格下移一行，不再添加时间。未播放时，空格键与以
前一样开始编辑单元格。
2. 字符键：播放歌曲时不起作用，不会开始编辑单元格，以
免误改时间标签（F2、回车键和双击仍可编辑）。未播放时，
按字符键即开始编辑单元格。
3. Ctrl+空格键、多媒体键“播放/暂停”：暂停或继续播放。
4. Ctrl+←、Ctrl+→：后退、前进5秒。后退后，歌词横幅重新
显示重放部分的歌词。
5. Alt+←、Alt+→：将当前行、当前列的时间标签提前、推后
10毫秒；同时按住Shift键为100毫秒。时间标签保持原来的格
式，时间不会小于0。
6. Ctrl+回车键：从当前行播放，即从该行第一个时间标签之
前2秒开始（最早从0开始）；该行没有时间标签时，以上方最
近的有时间标签的行为准；没有歌曲在播放时，先播放当前歌
曲。
7. Ctrl+Z：撤销；Ctrl+Shift+Z、Ctrl+Y：重做。

三、右键菜单

在表格上单击右键，菜单中有上述各命令，并标有快捷键：
添加时间标签（空格键）、暂停/继续（Ctrl+空格键）、
退后5秒（Ctrl+←）、前进5秒（Ctrl+→）、
时间标签提前10毫秒（Alt+←）、推后10毫秒（Alt+→）、
提前100毫秒（Shift+Alt+←）、推后100毫秒（Shift+Alt+→）、
从当前行播放（Ctrl+回车键）、撤销（Ctrl+Z）、
重做（Ctrl+Shift+Z、Ctrl+Y）。另有：
全部平移…：在弹出的对话框中输入毫秒数（可为负数），所
有时间标签一起平移该值；小于0的时间记为0。
0.5×、0.6×、0.75×、0.9×、1×：播放速度，放慢时音调不
变（Ctrl+↑加快，Ctrl+↓减慢）。
校准反应时间…：播放一段节拍声，每听到一声按一次空格键，
测出的反应时间会从此后添加的每个时间标签中减去。</source>
        <translation>Keys and the context menu

These keys work while the lyrics grid has the focus and no cell is being edited. While a song plays, the row whose time has come last has a light background.
1. Space: while a song plays, stamps the current time into the current row's time tag in the current column ("Time tag 1" when the lyrics column is current), then moves the current cell one row down without stamping again. While no song plays, Space starts editing the cell.
2. Letters and other printable keys: while a song plays they do nothing and start no editing, so a stray key cannot overwrite a time tag (F2, Enter and a double-click still open the editor). While no song plays, they start editing the cell.
3. Ctrl+Space, the media Play/Pause key: pause and resume.
4. Ctrl+Left, Ctrl+Right: jump 5 seconds back or forward. After a jump back, the banner shows the replayed lines again.
5. Alt+Left, Alt+Right: move the time tag of the current row in the current column 10 ms earlier or later; with Shift held too, 100 ms. The tag keeps its form, and a time never goes below 0.
6. Ctrl+Enter: play from the current row, from 2 seconds before its first time tag (at the earliest from 0); a row without a time tag uses the nearest row above it that has one; when no song is playing, the current song is started first.
7. Ctrl+Z: undo; Ctrl+Shift+Z, Ctrl+Y: redo.

The context menu

Right-click the grid: the menu offers the same commands, each with its keys: stamp the time tag (Space), pause/resume (Ctrl+Space), 5 seconds back (Ctrl+Left), 5 seconds forward (Ctrl+Right), time tag 10 ms earlier (Alt+Left) or later (Alt+Right), 100 ms earlier (Shift+Alt+Left) or later (Shift+Alt+Right), play from the current row (Ctrl+Enter), undo (Ctrl+Z), redo (Ctrl+Shift+Z, Ctrl+Y). Besides:
Shift all tags…: shifts every time tag by the number of milliseconds typed into a small dialog (negative for earlier); a time that would go below 0 becomes 0.
0.5×, 0.6×, 0.75×, 0.9×, 1×: the playing speed; slower playback keeps the pitch (Ctrl+Up faster, Ctrl+Down slower).
Calibrate reaction time…: plays a click track; press Space on each click. The reaction time measured is taken off every time tag stamped from then on.</translation>
    </message>
    <message>
        <source>四、其他按键

以下按键在主窗口中随时有效，正在编辑单元格时也有效：
Ctrl+O：打开歌词；Ctrl+Shift+O：打开歌曲；Ctrl+S：保存
歌词；F1：帮助；Ctrl+Q：退出。
在表格中，Tab键、Shift+Tab键移到下一个、上一个单元格；
Ctrl+Tab、Ctrl+Shift+Tab将焦点移出表格，移到下一个、上
一个控件。
正在编辑单元格时：回车键结束编辑；Esc键取消编辑，单元格
恢复为开始编辑前的内容；Ctrl+回车键结束编辑并从当前行播
放。</source>
        <translation>More keys

These keys work anywhere in the main window, also while a cell is being edited:
Ctrl+O: open lyrics; Ctrl+Shift+O: open songs; Ctrl+S: save the lyrics; F1: help; Ctrl+Q: exit.
In the grid, Tab and Shift+Tab move to the next and the previous cell; Ctrl+Tab and Ctrl+Shift+Tab move the focus out of the grid, to the next or the previous control.
While a cell is being edited: Enter ends the edit; Esc cancels it and puts the cell back as it was before the edit; Ctrl+Enter ends the edit and plays from the current row.</translation>
    </message>
    <message>
        <source>五、逐字计时

Ctrl+K（或右键菜单中的“逐字计时”）打开或关闭逐字计时，打
开时状态栏显示“逐字计时”。当前行的歌词逐字显示，下一个
要添加时间的字前标有“▸”。以下按键在表格获得焦点、没有单
元格正在编辑时有效，只用于逐字计时：
1. 空格键：播放歌曲时，将当前时间添加至下一个字（“时间
标签1”为空时一并填入）；最后一个字之后再按，添加该行的
结束时间，然后当前单元格下移一行。
2. Ctrl+J：将当前字与下一个字合并；Ctrl+Shift+J：将合并
的字重新拆开。
3. Alt+↑、Alt+↓：选择上一个、下一个字。
4. Alt+←、Alt+→：将当前字的时间（在行尾时为该行的结束时
间）提前、推后10毫秒；同时按住Shift键为100毫秒。
每次更改都可用Ctrl+Z撤销。播放歌曲时，时间已到的最后一行
中正在演唱的字以高亮显示。</source>
        <translation>Word timing

Ctrl+K (or Word timing in the context menu) turns word timing on and off; while it is on, the status bar shows "Word timing". The current row's text shows its words, with "▸" before the next word to stamp. These keys work while the lyrics grid has the focus and no cell is being edited, in word timing only:
1. Space: while a song plays, stamps the current time as the start of the next word (and into "Time tag 1" when that is empty); after the last word it stamps the row's end, then moves the current cell one row down.
2. Ctrl+J: merge the current word with the next; Ctrl+Shift+J: split a merged word again.
3. Alt+Up, Alt+Down: choose the previous or the next word.
4. Alt+Left, Alt+Right: move the current word's time (at the row's end, the row's end time) 10 ms earlier or later; with Shift held too, 100 ms.
Ctrl+Z undoes each change. While a song plays, the word being sung in the row whose time has come last is highlighted.</translation>
    </message>
    <message>
        <source>六、波形条

Ctrl+Shift+W（或右键菜单中的“波形条”）显示或隐藏表格上方
的波形条；拖动它与表格之间的分隔条可调整高度。波形条显示
歌曲的波形、播放位置和每行第一个时间标签的标记（标有该行
的前几个词），逐字计时时也显示各字的标记。当前行的标记以
红色显示。
1. 单击波形：跳到该处播放。
2. 单击标记：该行成为当前行。拖动标记：修改其时间标签，
精度为0.01秒时以10毫秒为单位，为0.001秒时以1毫秒为单位；
可用Ctrl+Z撤销。
3. Ctrl+滚轮：放大、缩小，从整首歌曲到约2秒；滚轮：左右
移动。播放时波形条随播放位置翻页，手动移动后3秒内不跟随。
4. Ctrl+[、Ctrl+]：试听当前时间标签之前、之后的500毫秒，
然后暂停（在表格中有效；逐字计时时为当前字的时间）。</source>
        <translation>Waveform strip

Ctrl+Shift+W (or Waveform strip in the context menu) shows or hides the waveform strip above the lyrics grid; drag the bar between them to change its height. The strip shows the song's waveform, the play position and a marker at the first time tag of each row, labelled with the line's first words; in word timing it marks each word too. The current row's marker is red.
1. Click the waveform: play from there.
2. Click a marker: its row becomes the current row. Drag a marker: change its time tag, in steps of 10 ms, or 1 ms with the 0.001 s precision; Ctrl+Z undoes it.
3. Ctrl+wheel: zoom in and out, from the whole song to about 2 seconds; wheel: move left and right. While the song plays the strip turns its pages with the play position, except for 3 seconds after you moved it.
4. Ctrl+[, Ctrl+]: audition the 500 ms before or after the current time tag, then pause (in the lyrics grid; in word timing, the current word's time).</translation>
    </message>
</context>
</TS>