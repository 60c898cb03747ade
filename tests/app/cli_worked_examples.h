/*
 * Holds the worked examples that CliWorkedExampleTest replays: each has a test name, an argument
 * list, and the exact bytes --print must write. CliWorkedExamples builds the table once, in a
 * function-local static, and returns it by reference, so all callers share one vector. All three
 * examples name the batch dialect and a program folder, and all pass --pause, so each CRLF-ended
 * script switches to the program folder's drive, changes into it, and ends with echo. and pause.
 */
#pragma once

// The worked examples as dunefold-cli prints them: the same bytes on every host, since
// --dialect batch and --program-folder say all that the host would otherwise choose.

#include <string>
#include <vector>

namespace dunefold::testing {

// name labels the test instance, and args is the full argument list starting with the command.
struct CliWorkedExample {
  std::string name;
  std::vector<std::string> args;
  std::string bytes;  // what --print writes
};

// The static is built on the first call, safely under C++11's rules for local statics, and lives
// until the program ends. In the gapless example, each album gets its own hidden folder, which is
// removed, created, filled by one --nogap run, emptied track by track into the output folder, and
// removed again. A separator adds a dashed line and "echo Encoding new album" between the albums.
inline const std::vector<CliWorkedExample>& CliWorkedExamples() {
  // In the encode example, the .flac source is decoded to a hidden .dunefold-pcm.wav in the output
  // folder and piped into lame, while the .wav goes to lame directly. Each writes a hidden
  // .dunefold-part.mp3 that is deleted on failure. If no part file is left, any old final mp3 is
  // deleted; otherwise the part is moved over the final name, and a part that still remains is
  // deleted along with the final file. Each file is followed by a dashed line.
  static const std::vector<CliWorkedExample> examples = {
      {"encode",
       {"encode", "--dialect", "batch", "--program-folder", R"(D:\Apps\Enc)", "--switches", "-V 2",
        "--output-folder", R"(F:\MP3)", "--pause", R"(E:\Rips\01 Intro.flac)",
        R"(E:\Rips\02 Song.wav)", "--print"},
       "@echo off\r\n"
       "D:\r\n"
       "cd \"D:\\Apps\\Enc\"\r\n"
       "win2dos go.bat\r\n"
       "\"flac.exe\" -dcs \"E:\\Rips\\01 Intro.flac\" >\"F:\\MP3\\.01 Intro.dunefold-pcm.wav\"\r\n"
       "if %errorlevel%==0 \"lame.exe\" -V 2 - \"F:\\MP3\\.01 Intro.dunefold-part.mp3\" "
       "<\"F:\\MP3\\.01 Intro.dunefold-pcm.wav\"\r\n"
       "if not %errorlevel%==0 del \"F:\\MP3\\.01 Intro.dunefold-part.mp3\" 2>nul\r\n"
       "del \"F:\\MP3\\.01 Intro.dunefold-pcm.wav\" 2>nul\r\n"
       "if not exist \"F:\\MP3\\.01 Intro.dunefold-part.mp3\" del \"F:\\MP3\\01 Intro.mp3\" "
       "2>nul\r\n"
       "if exist \"F:\\MP3\\.01 Intro.dunefold-part.mp3\" move /y \"F:\\MP3\\.01 "
       "Intro.dunefold-part.mp3\" \"F:\\MP3\\01 Intro.mp3\" >nul\r\n"
       "if exist \"F:\\MP3\\.01 Intro.dunefold-part.mp3\" del \"F:\\MP3\\.01 "
       "Intro.dunefold-part.mp3\" \"F:\\MP3\\01 Intro.mp3\" 2>nul\r\n"
       "echo -------------------------------------------------------------------------------\r\n"
       "\"lame.exe\" -V 2 \"E:\\Rips\\02 Song.wav\" \"F:\\MP3\\.02 Song.dunefold-part.mp3\"\r\n"
       "if not %errorlevel%==0 del \"F:\\MP3\\.02 Song.dunefold-part.mp3\" 2>nul\r\n"
       "if not exist \"F:\\MP3\\.02 Song.dunefold-part.mp3\" del \"F:\\MP3\\02 Song.mp3\" 2>nul\r\n"
       "if exist \"F:\\MP3\\.02 Song.dunefold-part.mp3\" move /y \"F:\\MP3\\.02 "
       "Song.dunefold-part.mp3\" \"F:\\MP3\\02 Song.mp3\" >nul\r\n"
       "if exist \"F:\\MP3\\.02 Song.dunefold-part.mp3\" del \"F:\\MP3\\.02 "
       "Song.dunefold-part.mp3\" \"F:\\MP3\\02 Song.mp3\" 2>nul\r\n"
       "echo -------------------------------------------------------------------------------\r\n"
       "echo.\r\n"
       "pause\r\n"},
      {"gapless",
       {"encode", "--dialect", "batch", "--program-folder", R"(D:\Apps\Enc)", "--switches", "-V 2",
        "--output-folder", R"(F:\MP3\)", "--pause", "--nogap", R"(E:\Rips\a.wav)",
        R"(E:\Rips\b.wav)", "--separator", R"(E:\Rips\c.wav)", R"(E:\Rips\d.wav)", "--print"},
       "@echo off\r\n"
       "D:\r\n"
       "cd \"D:\\Apps\\Enc\"\r\n"
       "win2dos go.bat\r\n"
       "rd /s /q \"F:\\MP3\\.dunefold-album-0a637d635be84a44\" 2>nul\r\n"
       "md \"F:\\MP3\\.dunefold-album-0a637d635be84a44\"\r\n"
       "\"lame.exe\" -V 2 --nogap \"E:\\Rips\\a.wav\" \"E:\\Rips\\b.wav\" --nogapout "
       "\"F:\\MP3\\.dunefold-album-0a637d635be84a44\"\r\n"
       "if not %errorlevel%==0 rd /s /q \"F:\\MP3\\.dunefold-album-0a637d635be84a44\" 2>nul\r\n"
       "if not exist \"F:\\MP3\\.dunefold-album-0a637d635be84a44\\a.mp3\" del \"F:\\MP3\\a.mp3\" "
       "2>nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-0a637d635be84a44\\a.mp3\" move /y "
       "\"F:\\MP3\\.dunefold-album-0a637d635be84a44\\a.mp3\" \"F:\\MP3\\a.mp3\" >nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-0a637d635be84a44\\a.mp3\" del "
       "\"F:\\MP3\\.dunefold-album-0a637d635be84a44\\a.mp3\" \"F:\\MP3\\a.mp3\" 2>nul\r\n"
       "if not exist \"F:\\MP3\\.dunefold-album-0a637d635be84a44\\b.mp3\" del \"F:\\MP3\\b.mp3\" "
       "2>nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-0a637d635be84a44\\b.mp3\" move /y "
       "\"F:\\MP3\\.dunefold-album-0a637d635be84a44\\b.mp3\" \"F:\\MP3\\b.mp3\" >nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-0a637d635be84a44\\b.mp3\" del "
       "\"F:\\MP3\\.dunefold-album-0a637d635be84a44\\b.mp3\" \"F:\\MP3\\b.mp3\" 2>nul\r\n"
       "rd /s /q \"F:\\MP3\\.dunefold-album-0a637d635be84a44\" 2>nul\r\n"
       "echo -------------------------------------------------------------------------------\r\n"
       "echo Encoding new album\r\n"
       "echo -------------------------------------------------------------------------------\r\n"
       "rd /s /q \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\" 2>nul\r\n"
       "md \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\"\r\n"
       "\"lame.exe\" -V 2 --nogap \"E:\\Rips\\c.wav\" \"E:\\Rips\\d.wav\" --nogapout "
       "\"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\"\r\n"
       "if not %errorlevel%==0 rd /s /q \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\" 2>nul\r\n"
       "if not exist \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\c.mp3\" del \"F:\\MP3\\c.mp3\" "
       "2>nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\c.mp3\" move /y "
       "\"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\c.mp3\" \"F:\\MP3\\c.mp3\" >nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\c.mp3\" del "
       "\"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\c.mp3\" \"F:\\MP3\\c.mp3\" 2>nul\r\n"
       "if not exist \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\d.mp3\" del \"F:\\MP3\\d.mp3\" "
       "2>nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\d.mp3\" move /y "
       "\"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\d.mp3\" \"F:\\MP3\\d.mp3\" >nul\r\n"
       "if exist \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\d.mp3\" del "
       "\"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\\d.mp3\" \"F:\\MP3\\d.mp3\" 2>nul\r\n"
       "rd /s /q \"F:\\MP3\\.dunefold-album-6c418ce5b97c93dd\" 2>nul\r\n"
       "echo.\r\n"
       "pause\r\n"},
      {"decode",
       {"decode", "--dialect", "batch", "--program-folder", R"(D:\Apps\Enc)", "--pause",
        R"(E:\Rips\a.mp3)", R"(E:\Rips\b.flac)", "--print"},
       "@echo off\r\n"
       "D:\r\n"
       "cd \"D:\\Apps\\Enc\"\r\n"
       "win2dos go.bat\r\n"
       "\"lame.exe\" --decode \"E:\\Rips\\a.mp3\" \"E:\\Rips\\.a.dunefold-part.wav\"\r\n"
       "if not %errorlevel%==0 del \"E:\\Rips\\.a.dunefold-part.wav\" 2>nul\r\n"
       "if not exist \"E:\\Rips\\.a.dunefold-part.wav\" del \"E:\\Rips\\a.wav\" 2>nul\r\n"
       "if exist \"E:\\Rips\\.a.dunefold-part.wav\" move /y \"E:\\Rips\\.a.dunefold-part.wav\" "
       "\"E:\\Rips\\a.wav\" >nul\r\n"
       "if exist \"E:\\Rips\\.a.dunefold-part.wav\" del \"E:\\Rips\\.a.dunefold-part.wav\" "
       "\"E:\\Rips\\a.wav\" 2>nul\r\n"
       "echo.\r\n"
       "\"lame.exe\" --decode \"E:\\Rips\\b.flac\" \"E:\\Rips\\.b.dunefold-part.wav\"\r\n"
       "if not %errorlevel%==0 del \"E:\\Rips\\.b.dunefold-part.wav\" 2>nul\r\n"
       "if not exist \"E:\\Rips\\.b.dunefold-part.wav\" del \"E:\\Rips\\b.wav\" 2>nul\r\n"
       "if exist \"E:\\Rips\\.b.dunefold-part.wav\" move /y \"E:\\Rips\\.b.dunefold-part.wav\" "
       "\"E:\\Rips\\b.wav\" >nul\r\n"
       "if exist \"E:\\Rips\\.b.dunefold-part.wav\" del \"E:\\Rips\\.b.dunefold-part.wav\" "
       "\"E:\\Rips\\b.wav\" 2>nul\r\n"
       "echo.\r\n"
       "echo.\r\n"
       "pause\r\n"},
  };
  // In the decode example, no output folder is given, so each part .wav is written beside its
  // source and moved to the final name there. Each file is followed by echo., and the closing
  // echo. before pause makes two in a row.
  return examples;
}

}  // namespace dunefold::testing
